// The playable characters' models, built as the pool builds them: every
// character of the catalogue has one, each carries the animator with every
// state and parameter the rider plays, the states really move the model (the
// carve pose leans both ways), the transitions the rider relies on hold, and
// the looks keep to their rules (pivot at the feet facing +z, a triangle
// budget, colours that tell the characters apart and stand out from snow).
// The character showroom shows them all under the game camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "app/ShowroomPose.h"
#include "data/ShippedData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

using Engine::Animator;
using Engine::AnimatorParameterType;
using Engine::Color;
using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::Vec3;

namespace {

constexpr int TRIANGLE_BUDGET = 1500;
// How far some part must move for a pose to read from the game camera (12 behind, 5 up).
constexpr float VISIBLE_MOVE = 0.15f;
const Color SNOW{0.93f, 0.95f, 0.98f, 1.0f};

// Every state the rider, the character screen and the trick spins play.
const std::vector<std::string> RIDER_STATES = {
    "RunningStart", "SnowboardCrouch", "SnowboardLand", "Carving", "Carving_InAir", "JUMPING",
    "BreakableCrash", "FinishLine", "FloatUp", "Death_Trip_Slide", "Death_Smackback", "Death_Fall",
    "Death_Splat", "OutOfBoundsCollision", "Death_Ice_Slip", "TRICK", "Standing Idle"};
// States of our own that the rider's states lead to.
const std::vector<std::string> OWN_STATES = {"Riding", "TRICK_SpinLeft", "TRICK_SpinRight", "TRICK_FlipForward",
                                             "TRICK_FlipBack"};
// Upright poses: riding straight (the carve blend at its middle is checked on its own).
const std::set<std::string> UPRIGHT_STATES = {"Riding", "Carving"};

struct Parameter {
    const char* name;
    AnimatorParameterType type;
};
const Parameter RIDER_PARAMETERS[] = {{"jump", AnimatorParameterType::Bool},
                                      {"onTrick", AnimatorParameterType::Bool},
                                      {"carving", AnimatorParameterType::Bool},
                                      {"trickType", AnimatorParameterType::Int}};

struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void Add(const Vec3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Add(const Bounds& b) {
        Add(b.min);
        Add(b.max);
    }
    Vec3 Size() const { return max - min; }
    Vec3 Centre() const { return (min + max) * 0.5f; }
    float Volume() const { return Size().x * Size().y * Size().z; }
};

// World-space box around what a renderer draws (the matrix the Renderer uses).
Bounds DrawnBounds(const MeshRenderer& renderer) {
    const Engine::Transform& t = renderer.gameObject()->GetTransform();
    Engine::Mat4 model = Engine::Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale());
    Bounds b;
    for (const Engine::MeshVertex& v : Engine::MeshBuilder::Build(renderer.Key()).vertices)
        b.Add(model.TransformPoint(v.position));
    return b;
}

float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

void Walk(const GameObject& object, const std::function<void(const GameObject&)>& visit) {
    visit(object);
    for (const GameObject* child : object.Children()) Walk(*child, visit);
}

// The model's drawn parts, the blob shadow left out (it lies on the snow, not on the rider).
std::vector<const MeshRenderer*> Parts(const GameObject& root) {
    std::vector<const MeshRenderer*> out;
    Walk(root, [&](const GameObject& o) {
        if (o.Name() == "Shadow") return;
        if (const MeshRenderer* r = o.GetComponent<MeshRenderer>(); r && o.ActiveInHierarchy()) out.push_back(r);
    });
    return out;
}

// Where every drawn part's centre is now, in the order of Parts().
std::vector<Vec3> PartCentres(const GameObject& root) {
    std::vector<Vec3> out;
    for (const MeshRenderer* r : Parts(root)) out.push_back(DrawnBounds(*r).Centre());
    return out;
}

float LargestMove(const std::vector<Vec3>& from, const std::vector<Vec3>& to) {
    float largest = 0;
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) largest = std::max(largest, (to[i] - from[i]).Length());
    return largest;
}

// The colour of the biggest opaque part (a jacket, a body, a saucer): what the
// character reads as from afar.
Color MainColor(const GameObject& root) {
    const MeshRenderer* biggest = nullptr;
    float volume = -1;
    for (const MeshRenderer* part : Parts(root)) {
        if (part->GetColor().a < 0.999f) continue;
        const float v = DrawnBounds(*part).Volume();
        if (v > volume) {
            volume = v;
            biggest = part;
        }
    }
    return biggest ? biggest->GetColor() : Color::Clear();
}

struct Character {
    std::string name;     // "_characters/Rarov"
    bool bFlipped = false;
};

std::vector<Character> CatalogueCharacters() {
    std::vector<Character> out;
    const Engine::Json doc = ShippedData::Load("characters.json");
    Engine::JsonReader::ForEachChild(doc, [&](const Engine::Json& entry) {
        out.push_back({ShippedData::StringMember(entry, "assetname"), Engine::JsonReader::GetBool(entry, "flipped", false)});
    });
    return out;
}

class CharacterModel : public ::testing::Test {
protected:
    void SetUp() override {
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        mRuntime = std::make_unique<Engine::Runtime>();
        mCharacters = CatalogueCharacters();
        ASSERT_FALSE(mCharacters.empty());
    }
    GameObject* Build(const std::string& name) {
        GameObject* copy = Engine::Resources::Instantiate(mRuntime->GetScene(), name);
        EXPECT_NE(copy, nullptr) << name;
        return copy;
    }
    static Animator* AnimatorOf(GameObject& model) { return model.GetComponent<Animator>(); }

    // World x of the head relative to the model's root.
    static float HeadX(const GameObject& model) {
        const GameObject* head = model.FindChild("Rig/Body/Head");
        return head ? head->GetTransform().Position().x - model.GetTransform().Position().x : 0.0f;
    }

    std::unique_ptr<Engine::Runtime> mRuntime;
    std::vector<Character> mCharacters;
};

} // namespace

TEST_F(CharacterModel, EveryCatalogueCharacterHasAModelThatBuildsCleanly) {
    for (const Character& c : mCharacters) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShippedData::TemplateFileExists(c.name));
        Engine::LogCapture capture;
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        for (const auto& line : capture.Lines()) ADD_FAILURE() << line.text;
        EXPECT_NE(AnimatorOf(*model), nullptr) << "the animator sits on the model's root";
        for (const char* joint : {"Rig", "Rig/Ride", "Rig/Body", "Rig/Body/Head", "Rig/Body/ArmL", "Rig/Body/ArmR",
                                  "Rig/Body/LegL/KneeL", "Rig/Body/LegR/KneeR", "Shadow"})
            EXPECT_NE(model->FindChild(joint), nullptr) << joint;
        // Each joint the rig moves draws something: an empty arm or sled would leave a hole.
        for (const char* joint : {"Rig/Ride", "Rig/Body/Head", "Rig/Body/ArmL", "Rig/Body/ArmR", "Rig/Body/LegL",
                                  "Rig/Body/LegR", "Rig/Body/Tail"}) {
            const GameObject* j = model->FindChild(joint);
            EXPECT_TRUE(j && !Parts(*j).empty()) << joint << " draws nothing";
        }
    }
}

TEST_F(CharacterModel, EveryModelPlaysEveryStateAndParameterTheRiderUses) {
    for (const Character& c : mCharacters) {
        SCOPED_TRACE(c.name);
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        for (const std::vector<std::string>* names : {&RIDER_STATES, &OWN_STATES})
            for (const std::string& state : *names) EXPECT_TRUE(animator->HasState(state)) << state;
        const auto& definition = animator->Definition();
        for (const Parameter& p : RIDER_PARAMETERS) {
            const int index = definition.FindParameter(p.name);
            ASSERT_GE(index, 0) << p.name;
            EXPECT_EQ(definition.Parameters()[static_cast<std::size_t>(index)].type, p.type) << p.name;
        }
        EXPECT_EQ(animator->CurrentStateName(), "Riding") << "a fresh copy rides upright";
    }
}

// The rider sets parameters and plays states; the animator must then end up where
// the rider expects, for every character alike.
TEST_F(CharacterModel, TransitionsTakeTheRiderWhereTheRiderExpects) {
    struct Case {
        const char* name;
        const char* start;
        float startTime;
        std::function<void(Animator&)> set;
        float seconds;
        const char* expected;
    };
    auto none = [](Animator&) {};
    const std::vector<Case> cases = {
        {"a jump leaves riding", "Riding", 0, [](Animator& a) { a.SetBool("jump", true); }, 0.1f, "JUMPING"},
        {"a jump leaves the crouch", "SnowboardCrouch", 0.5f, [](Animator& a) { a.SetBool("jump", true); }, 0.1f, "JUMPING"},
        {"a jump leaves the run-up", "RunningStart", 0, [](Animator& a) { a.SetBool("jump", true); }, 0.1f, "JUMPING"},
        {"a jump leaves a carve", "Carving", 0.2f,
         [](Animator& a) { a.SetBool("carving", true); a.SetBool("jump", true); }, 0.1f, "JUMPING"},
        {"the crouch holds while the pad is down", "SnowboardCrouch", 0, none, 1.0f, "SnowboardCrouch"},
        {"the crouch rises again", "SnowboardCrouch", 0, none, 2.0f, "Riding"},
        {"the run-up ends in riding", "RunningStart", 0, none, 2.5f, "Riding"},
        {"a landing ends in riding", "SnowboardLand", 0, none, 1.0f, "Riding"},
        {"a crash through a breakable rides on", "BreakableCrash", 0, none, 1.0f, "Riding"},
        {"a carve holds while carving", "Carving", 0.2f, [](Animator& a) { a.SetBool("carving", true); }, 1.0f, "Carving"},
        {"a carve ends when carving stops", "Carving", 0.2f, [](Animator& a) { a.SetBool("carving", false); }, 0.1f, "Riding"},
        {"the air stays while the jump runs", "JUMPING", 0, [](Animator& a) { a.SetBool("jump", true); }, 2.0f, "JUMPING"},
        {"the air carve stays while the jump runs", "Carving_InAir", 0.3f,
         [](Animator& a) { a.SetBool("jump", true); a.SetBool("carving", true); }, 2.0f, "Carving_InAir"},
        {"trick type 1 spins left", "TRICK", 0, [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 1); }, 0.05f, "TRICK_SpinLeft"},
        {"trick type 2 spins right", "TRICK", 0, [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 2); }, 0.05f, "TRICK_SpinRight"},
        {"trick type 3 flips forward", "TRICK", 0, [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 3); }, 0.05f, "TRICK_FlipForward"},
        {"trick type 4 flips back", "TRICK", 0, [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 4); }, 0.05f, "TRICK_FlipBack"},
        {"a spin holds its pose while it turns", "TRICK_SpinLeft", 0,
         [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 1); }, 1.5f, "TRICK_SpinLeft"},
        {"a finished spin falls back to the air pose", "TRICK_FlipBack", 0,
         [](Animator& a) { a.SetBool("jump", true); a.SetBool("onTrick", true); a.SetInteger("trickType", 0); }, 0.1f, "JUMPING"},
        {"the finish pose stays", "FinishLine", 0, none, 5.0f, "FinishLine"},
        {"floating up stays", "FloatUp", 0, none, 5.0f, "FloatUp"},
        {"a death pose stays", "Death_Trip_Slide", 0, none, 5.0f, "Death_Trip_Slide"},
        {"a wall death stays", "Death_Smackback", 0, none, 5.0f, "Death_Smackback"},
        {"a pit death stays", "Death_Fall", 0, none, 5.0f, "Death_Fall"},
        {"a splat stays", "Death_Splat", 0, none, 5.0f, "Death_Splat"},
        {"out of bounds stays", "OutOfBoundsCollision", 0, none, 5.0f, "OutOfBoundsCollision"},
        {"an ice slip stays", "Death_Ice_Slip", 0, none, 5.0f, "Death_Ice_Slip"},
        {"the showcase idles on", "Standing Idle", 0.5f, none, 5.0f, "Standing Idle"},
    };
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        for (const Case& k : cases) {
            SCOPED_TRACE(c.name + ": " + k.name);
            for (const Parameter& p : RIDER_PARAMETERS) {
                if (p.type == AnimatorParameterType::Bool) animator->SetBool(p.name, false);
                else animator->SetInteger(p.name, 0);
            }
            k.set(*animator);
            animator->Play(k.start, k.startTime);
            for (float t = 0; t < k.seconds; t += 1.0f / 60.0f) animator->Advance(1.0f / 60.0f);
            EXPECT_EQ(animator->CurrentStateName(), k.expected);
        }
    }
}

TEST_F(CharacterModel, EveryStateButTheUprightOnesMovesTheModelVisibly) {
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        const std::vector<Vec3> rest = PartCentres(*model); // a fresh copy rides upright
        std::vector<std::string> states = RIDER_STATES;
        states.insert(states.end(), OWN_STATES.begin(), OWN_STATES.end());
        for (const std::string& state : states) {
            SCOPED_TRACE(c.name + ": " + state);
            float largest = 0;
            // The pose at several points of the state (tricks and the carve hold theirs).
            for (float at : {0.25f, 0.5f, 0.75f, 1.0f}) {
                animator->Play(state, at);
                largest = std::max(largest, LargestMove(rest, PartCentres(*model)));
            }
            if (state == "Carving") {
                animator->Play(state, 0.5f);
                EXPECT_LT(LargestMove(rest, PartCentres(*model)), 0.02f) << "the middle of the carve is upright";
            } else if (UPRIGHT_STATES.count(state)) {
                EXPECT_LT(largest, VISIBLE_MOVE) << "riding straight stays upright";
            } else {
                EXPECT_GE(largest, VISIBLE_MOVE) << "the pose cannot be told from riding";
            }
        }
    }
}

// The rider plays the carve at t = 0 for a full turn one way (the yaw that turns the
// front towards +x on an unmirrored model) and t = 1 for the other; the pose is chosen
// by t, it does not run on.
TEST_F(CharacterModel, TheCarveLeansIntoTheTurnAtEitherEndAndHoldsItsPose) {
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        const float upright = HeadX(*model);
        for (const char* state : {"Carving", "Carving_InAir"}) {
            SCOPED_TRACE(c.name + ": " + state);
            animator->SetBool("carving", true);
            animator->SetBool("jump", std::string(state) == "Carving_InAir");
            animator->Play(state, 0.0f);
            const float towardsPlusX = HeadX(*model) - upright;
            animator->Advance(0.5f);
            EXPECT_NEAR(HeadX(*model) - upright, towardsPlusX, 1e-4f) << "the carve pose moved on by itself";
            EXPECT_EQ(animator->CurrentStateName(), state);
            animator->Play(state, 1.0f);
            const float towardsMinusX = HeadX(*model) - upright;
            animator->Play(state, 0.5f);
            const float middle = HeadX(*model) - upright;
            EXPECT_GT(towardsPlusX, 0.12f) << "t = 0 leans towards +x";
            EXPECT_LT(towardsMinusX, -0.12f) << "t = 1 leans towards -x";
            EXPECT_NEAR(towardsPlusX, -towardsMinusX, 0.02f) << "the two ends lean alike";
            EXPECT_NEAR(middle, 0.0f, 0.03f) << "t = 0.5 is upright";
        }
    }
}

TEST_F(CharacterModel, ModelsStandOnTheirFeetFacingDownTheSlopeWithinTheTriangleBudget) {
    for (const Character& c : mCharacters) {
        SCOPED_TRACE(c.name);
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Bounds all;
        int triangles = 0;
        Walk(*model, [&](const GameObject& o) {
            if (const MeshRenderer* r = o.GetComponent<MeshRenderer>())
                triangles += static_cast<int>(Engine::MeshBuilder::Build(r->Key()).indices.size() / 3);
        });
        for (const MeshRenderer* r : Parts(*model)) all.Add(DrawnBounds(*r));
        EXPECT_LE(triangles, TRIANGLE_BUDGET);
        EXPECT_NEAR(all.min.y, 0.0f, 0.03f) << "the sled's bottom or the feet are at the origin";
        EXPECT_NEAR(all.Centre().x, 0.0f, 0.15f) << "the model is centred on its pivot";
        EXPECT_GE(all.Size().y, 1.0f) << "too small to read from the game camera";
        EXPECT_LE(all.Size().y, 2.6f);
        // The face looks down the slope, away from the camera behind the rider.
        const GameObject* head = model->FindChild("Rig/Body/Head");
        ASSERT_NE(head, nullptr);
        int eyes = 0;
        Walk(*model, [&](const GameObject& o) {
            if (o.Name() != "EyeL" && o.Name() != "EyeR") return;
            ++eyes;
            EXPECT_GT(o.GetTransform().Position().z, head->GetTransform().Position().z + 0.1f) << o.Name();
        });
        EXPECT_EQ(eyes, 2);
    }
}

TEST_F(CharacterModel, CharactersAreToldApartByColourAndStandOutFromTheSnow) {
    std::map<std::string, Color> colours;
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        colours[c.name] = MainColor(*model);
        SCOPED_TRACE(c.name);
        EXPECT_GE(Distance(colours[c.name], SNOW), 0.3f) << "fades into the snow";
        // The placeholder is a dark silhouette; every character for sale shows its colours.
        float brightest = 0;
        for (const MeshRenderer* part : Parts(*model)) {
            const GameObject* o = part->gameObject();
            bool bPadlock = false;
            for (const GameObject* p = o; p; p = p->Parent()) bPadlock = bPadlock || p->Name() == "Padlock";
            if (!bPadlock) brightest = std::max(brightest, Luminance(part->GetColor()));
        }
        if (c.name == "_characters/Locked") EXPECT_LT(brightest, 0.55f) << "the placeholder shows a colour";
        else EXPECT_GT(brightest, 0.55f) << "no bright colour to read by";
    }
    for (auto a = colours.begin(); a != colours.end(); ++a)
        for (auto b = std::next(a); b != colours.end(); ++b)
            EXPECT_GE(Distance(a->second, b->second), 0.12f) << a->first << " and " << b->first << " look alike";
}

// The developer showroom: every character under the game camera, each held in a
// state, the poses the rider shows most among them.
TEST_F(CharacterModel, TheShowroomHoldsEveryCharacterInAPoseOfItsOwn) {
    Engine::LogCapture capture;
    ASSERT_TRUE(mRuntime->GetScene().Load("Characters"));
    for (int i = 0; i < 3; ++i) mRuntime->RunFrame();
    for (const auto& line : capture.Lines())
        if (line.level != Engine::LogLevel::Info) ADD_FAILURE() << line.text;

    std::vector<Frostrun::ShowroomPose*> poses;
    for (GameObject* root : mRuntime->GetScene().Roots()) root->GetComponentsInChildren(poses);
    std::set<std::string> shown;
    std::set<std::string> states;
    std::set<std::pair<std::string, float>> posesShown;
    for (Frostrun::ShowroomPose* pose : poses) {
        SCOPED_TRACE(pose->gameObject()->Name());
        Animator* animator = pose->gameObject()->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->CurrentStateName(), pose->State()) << "the pose did not hold";
        states.insert(pose->State());
        posesShown.insert({pose->State(), pose->Time()});
        for (const GameObject* child : pose->gameObject()->Children()) shown.insert("_characters/" + child->Name());
    }
    for (const Character& c : mCharacters) EXPECT_TRUE(shown.count(c.name)) << c.name << " is not in the showroom";
    for (const char* state : {"Carving", "SnowboardCrouch", "JUMPING", "BreakableCrash", "FinishLine", "Death_Trip_Slide"})
        EXPECT_TRUE(states.count(state)) << state << " is not shown";
    EXPECT_EQ(posesShown.size(), poses.size()) << "two slots show the same pose";
}

// The blob shadow lies on the snow under the model: in the air it would hang
// under the sled, so the airborne states hide it and every other state shows it.
TEST_F(CharacterModel, TheShadowShowsOnTheGroundAndHidesInTheAir) {
    const std::set<std::string> airborne = {"JUMPING", "Carving_InAir", "TRICK", "TRICK_SpinLeft", "TRICK_SpinRight",
                                            "TRICK_FlipForward", "TRICK_FlipBack", "Death_Fall"};
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        const GameObject* shadow = model->FindChild("Shadow");
        ASSERT_NE(shadow, nullptr);
        std::vector<std::string> states = RIDER_STATES;
        states.insert(states.end(), OWN_STATES.begin(), OWN_STATES.end());
        for (const std::string& state : states) {
            SCOPED_TRACE(c.name + ": " + state);
            animator->Play(state, 0.5f);
            EXPECT_EQ(shadow->ActiveSelf(), airborne.count(state) == 0);
        }
    }
}

// trickType 1 spins towards -x on an unmirrored model (2 on a mirrored one): the
// hand on that side leads out into the spin, the other one for the other way.
TEST_F(CharacterModel, ASideSpinThrowsTheLeadHandOutIntoTheSpin) {
    struct Case {
        const char* state;
        const char* leadHand;
        float side; // the sign of x the lead hand goes to
    };
    const Case cases[] = {{"TRICK_SpinLeft", "Rig/Body/ArmL/MittenL", -1.0f}, {"TRICK_SpinRight", "Rig/Body/ArmR/MittenR", 1.0f}};
    for (const Character& c : mCharacters) {
        GameObject* model = Build(c.name);
        ASSERT_NE(model, nullptr);
        Animator* animator = AnimatorOf(*model);
        ASSERT_NE(animator, nullptr);
        for (const Case& k : cases) {
            SCOPED_TRACE(c.name + ": " + k.state);
            const GameObject* hand = model->FindChild(k.leadHand);
            ASSERT_NE(hand, nullptr);
            animator->Play("Riding", 0.0f);
            const float restX = hand->GetTransform().Position().x;
            animator->Play(k.state, 1.0f);
            EXPECT_GT((hand->GetTransform().Position().x - restX) * k.side, VISIBLE_MOVE) << "the lead hand stays in";
        }
    }
}
