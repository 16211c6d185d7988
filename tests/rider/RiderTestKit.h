// The rider on a small course of its own: flat ground, a ledge, a gap, a graded
// ramp, a log, hazards, a pit, an auto-jump volume, a finish line and a wall,
// laid side by side along x so a test places the rider over what it needs.
// The run is a recording double of AvatarRunHooks that plays the run
// controller's part in a death (KillPlayerSetup unless god mode).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "rider/AvatarRunHooks.h"
#include "rider/PointScale.h"
#include "rider/TrickSequenceManager.h"
#include "track/DeathCollision.h"
#include "track/InfiniteTreadmill.h"
#include "track/Ramp.h"

namespace RiderTest {

using Engine::GameObject;
using Engine::Vec3;
using Frostrun::DeathCollisionType;

// The catalogue entry and LoadCharacter in Build both use this id, so the character asked for is
// the one registered. It has to parse as a Guid, because Build dereferences the result unchecked.
inline constexpr const char* TEST_GUID = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// Getters answer from public fields that a test sets beforehand, and calls from the rider are
// appended to lists or counted for the test to read afterwards. Only the two game-over calls act
// back on the rider, through Kill.
class RecordingRunHooks : public Frostrun::AvatarRunHooks {
public:
    struct GameOverCall {
        bool bLevelPassed;
        DeathCollisionType deathType;
    };
    struct Popup {
        std::string text;
        Frostrun::HudTextStyle style;
    };
    struct Tuning {
        float value;
        std::function<void()> onChange;
    };

    bool Paused() const override { return bPaused; }
    bool EnablePlayerControl() const override { return bControl; }
    void SetEnablePlayerControl(bool bOn) override { bControl = bOn; }
    bool IsGameOver() const override { return bGameOver; }
    bool IgnoreExecution() const override { return bPaused || bGameOver; }
    // The call is recorded before god mode is looked at, so a test can see that a death was
    // reported although the rider lives on.
    void AppGameOver(bool bLevelPassed, DeathCollisionType deathType) override {
        appGameOvers.push_back({bLevelPassed, deathType});
        if (bGodMode) return;
        Kill(deathType);
    }
    bool GodMode() const override { return bGodMode; }
    bool CrossedFinishLine() const override { return bCrossed; }
    void SetCrossedFinishLine(bool b) override { bCrossed = b; }
    bool GiveUserSecondChance() const override { return bSecondChance; }
    // Unlike AppGameOver, this kills even in god mode.
    void RunGameOver(bool bLevelPassed, DeathCollisionType deathType) override {
        runGameOvers.push_back({bLevelPassed, deathType});
        Kill(deathType);
    }
    void EnableGameHUD(bool bShow) override { bHud = bShow; }
    // Uses the game's own lookup on the object that was hit, so hazards with and without a
    // DeathCollision are told apart as in play.
    DeathCollisionType GetDeathAnimation(const GameObject* o) const override {
        return Frostrun::DeathCollision::DeathTypeOf(o);
    }
    bool IsCurrentWorldLevelEndless() const override { return bEndless; }
    // Only the WAYPOINT set is kept, so an amount reported to several sets is counted once. Whole
    // and fractional amounts add up in the same map.
    void AddCounter(Frostrun::AvatarCounterSet set, std::string_view key, int amount) override {
        if (set == Frostrun::AvatarCounterSet::WAYPOINT) counters[std::string(key)] += static_cast<float>(amount);
    }
    void AddCounterFloat(Frostrun::AvatarCounterSet set, std::string_view key, float amount) override {
        if (set == Frostrun::AvatarCounterSet::WAYPOINT) counters[std::string(key)] += amount;
    }
    // The set is ignored here, so each call adds an entry, even when one jump is reported to
    // several sets.
    void SetLongJump(Frostrun::AvatarCounterSet, float distance) override { longJumps.push_back(distance); }
    // Clears the counters only; long jumps, popups and the other lists keep what they recorded,
    // and the number of resets goes on counting.
    void ResetRunCounters() override {
        ++resetCounters;
        counters.clear();
    }
    void TriggerPopUpText(Frostrun::Ramp::Zone zone) override { zones.push_back(zone); }
    void ShowPopup(const std::string& text, Frostrun::HudTextStyle style, float) override { popups.push_back({text, style}); }
    void ShowRiderPopup(const std::string& text) override { riderPopups.push_back(text); }
    // The prefix marks text that went through localisation: key "jump" comes back as "::jump", so
    // a test can tell it from a raw key.
    std::string GetLocString(std::string_view key) const override { return "::" + std::string(key); }
    void PlayConfetti() override { ++confetti; }
    void ShowDeathOverlay(bool bShow) override { bDeathOverlay = bShow; }
    void CancelSpeechBubble() override {}
    bool SelectedCharacterIsFemale() const override { return bFemale; }
    void AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange) override {
        // The first registration of a name wins. Adding it again keeps both the current value,
        // edited or not, and the first callback.
        tuning.try_emplace(std::string(name), Tuning{initialValue, std::move(onChange)});
    }
    float GetTuningValue(std::string_view name, float fallback) const override {
        auto it = tuning.find(std::string(name));
        return it == tuning.end() ? fallback : it->second.value;
    }
    const Frostrun::TrickSequenceManager* TrickList() const override { return &trickList; }
    const Frostrun::PointScale* PointLadders() const override { return &ladders; }
    Frostrun::TrickBoost CurrentTrickBoost() const override { return trickBoost; }
    void ShowSpeechBubble(const std::string& message, const std::string& detail) override {
        bubbles.push_back({message, detail});
    }

    // The tuning screen's edit.
    void EditTuning(const std::string& name, float value) {
        // The name must have been registered, as at() throws otherwise. The value is stored before
        // the callback runs, so a callback that reads it through GetTuningValue gets the new one.
        Tuning& t = tuning.at(name);
        t.value = value;
        if (t.onChange) t.onChange();
    }
    float Counter(const std::string& key) const {
        // Looks the key up without inserting it, so a counter that was never touched reads as 0
        // and the map stays as it was.
        auto it = counters.find(key);
        return it == counters.end() ? 0.0f : it->second;
    }

    // Null until Build sets it; a death before then marks the game as over without touching a
    // rider.
    Frostrun::Avatar* avatar = nullptr; // the rider the double's game over kills
    bool bPaused = false, bControl = true, bGameOver = false, bGodMode = false, bCrossed = false;
    bool bSecondChance = false, bEndless = false, bFemale = false, bHud = true, bDeathOverlay = false;
    std::vector<GameOverCall> appGameOvers, runGameOvers;
    std::map<std::string, float> counters;
    std::vector<float> longJumps;
    std::vector<Frostrun::Ramp::Zone> zones;
    std::vector<Popup> popups;
    std::vector<std::string> riderPopups;
    std::map<std::string, Tuning> tuning;
    Frostrun::TrickSequenceManager trickList;
    Frostrun::PointScale ladders;     // empty: spins and log hops earn no ladder points
    Frostrun::TrickBoost trickBoost;  // none active unless a case sets one
    struct Bubble {
        std::string message, detail;
    };
    std::vector<Bubble> bubbles;
    int resetCounters = 0;
    int confetti = 0;

private:
    void Kill(DeathCollisionType deathType) {
        // Set before the rider is told, so IsGameOver and IgnoreExecution already answer true if
        // they are asked during KillPlayerSetup.
        bGameOver = true;
        if (avatar) avatar->KillPlayerSetup(Frostrun::GameOverStates::GAME_OVER_STATE, deathType);
    }
};

// A file that cannot be opened gives an empty string and no error here; the failure shows up when
// Parse is handed that text.
inline std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(FROSTRUN_ASSET_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where the course's parts lie along x.
struct Course {
    static constexpr float LEDGE_X = 22.0f;     // a block 1 high from x 20 to 24
    static constexpr float BELOW_LEDGE_X = 25.5f;
    static constexpr float GAP_X = 40.0f;       // no ground from x 35 to 45
    static constexpr float RAMP_START_X = 45.0f; // rises 2 over x 45..55
    static constexpr float LOG_X = 70.0f;
    static constexpr float PIT_X = 74.0f;
    static constexpr float AUTOJUMP_X = 78.0f;
    static constexpr float FINISH_X = 82.0f;
    static constexpr float WALL_HAZARD_X = 86.0f; // with DeathCollision WALL_HIT
    static constexpr float PLAIN_HAZARD_X = 90.0f; // without DeathCollision
    static constexpr float OUT_OF_BOUNDS_X = 94.0f;
    // The slope is the deck's rise of 2 over its length of 10, so x = 50 gives 1. Nothing is
    // clamped, so the result holds only for x from 45 to 55.
    static float RampHeightAt(float x) { return (x - RAMP_START_X) * 0.2f; }
};

class RiderOnCourse : public ::testing::Test {
protected:
    // A test that needs another frame rate calls Build again with its own delta, which replaces
    // the whole course.
    void SetUp() override { Build(1.0 / 60.0); }

    // Builds in dependency order: the runtime, the course, the rider from the scene file, then the
    // pool and catalogue its model draws from, and last the hooks and the character. The closing
    // frame leaves the rider already updated once when a test begins.
    void Build(double frameDelta) {
        // Has to come before Template::Build, which creates the rider's components from their
        // description in the scene file.
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        // A fresh course and a fresh run for every case.
        mPool.reset();
        // The old pool, built on the old scene, goes first, then the scene itself. The hooks are
        // cleared only after that, because the old rider still points at them while it is being
        // destroyed.
        mRuntime.reset();
        mHooks = RecordingRunHooks();
        mRuntime = std::make_unique<Engine::Runtime>();
        mRuntime->Clock().SetFixedFrameDelta(frameDelta);
        Engine::Scene& scene = mRuntime->GetScene();
        scene.CreateGameObject("Treadmill");
        scene.CreateGameObject("TreadmillCreator");
        scene.CreateGameObject("TreadmillDestroyer");
        GameObject* treadmill = scene.CreateGameObject("InfiniteTreadmill");
        treadmill->SetTag("InfiniteTreadmill");
        mTreadmill = treadmill->AddComponent<Frostrun::InfiniteTreadmill>();
        mTreadmill->MaxSpeed = 30.0f;

        // Ends at x 35 while the next surface, the ramp deck, starts at 45, which leaves the gap.
        Ground("GroundA", -200.0f, 35.0f, 0.0f, 0.0f, "TreadmillPlane");
        // Centred at half its height, the block stands on the ground with its top at y = 1. It is
        // solid, so the rider can land on it.
        Box("Ledge", Vec3(Course::LEDGE_X, 0.5f, 0), Vec3(4, 1, 10), "Rideable", "GameWorld", false);
        GameObject* ramp = scene.CreateGameObject("Ramp");
        // The deck is a sibling of the markers object that carries the Ramp component, both under
        // the same "Ramp" parent.
        Ground("RampDeck", Course::RAMP_START_X, Course::RAMP_START_X + 10.0f, 0.0f, 2.0f, "Rideable", ramp);
        GameObject* markers = scene.CreateGameObject("Markers", ramp);
        mRamp = markers->AddComponent<Frostrun::Ramp>();
        mRamp->CalculateHeight = false;
        // Has to agree with the rise of RampDeck above, and with the slope in
        // Course::RampHeightAt.
        mRamp->RampHeight = 2.0f;
        using Zone = Frostrun::Ramp::Zone;
        mRamp->TuningList = {{0, 0.25f, 0.5f, 0.8f, Zone::MISS, {}, {}}, {0, 0.5f, 1.0f, 1.0f, Zone::OK, {}, {}},
                             {0, 0.75f, 1.25f, 1.1f, Zone::GOOD, {}, {}}, {0, 1.01f, 1.5f, 1.2f, Zone::PERFECT, {}, {}}};
        // Starts at height 0 where the deck ends at height 2, so the rider leaves the ramp over a
        // drop.
        Ground("GroundB", 55.0f, 200.0f, 0.0f, 0.0f, "TreadmillPlane");
        // From here to the finish line the boxes are triggers: they report an overlap but do not
        // hold the rider up. The hazards after them are solid.
        mLog = Box("Log", Vec3(Course::LOG_X, 0.5f, 0), Vec3(2, 1, 2), "LogBounce", "Triggers", true);
        Box("Pit", Vec3(Course::PIT_X, 0.5f, 0), Vec3(2, 1, 2), "PitFall", "Triggers", true);
        mAutoJump = Box("AutoJump", Vec3(Course::AUTOJUMP_X, 0.5f, 0), Vec3(2, 1, 2), "AutoJumpCollider", "Triggers", true);
        Box("Finish", Vec3(Course::FINISH_X, 1.0f, 0), Vec3(2, 2, 2), "FinishLineHit", "Triggers", true);
        GameObject* wall = Box("WallHazard", Vec3(Course::WALL_HAZARD_X, 1.0f, 0), Vec3(1, 2, 1), "Hazard", "Hazards", false);
        wall->AddComponent<Frostrun::DeathCollision>()->deathType = DeathCollisionType::WALL_HIT;
        // The same box and tag as WallHazard but with no DeathCollision, for the case where the
        // hazard names no death type.
        Box("PlainHazard", Vec3(Course::PLAIN_HAZARD_X, 1.0f, 0), Vec3(1, 2, 1), "Hazard", "Hazards", false);
        Box("Wall", Vec3(Course::OUT_OF_BOUNDS_X, 1.0f, 0), Vec3(1, 2, 1), "OutOfBounds", "Hazards", false)
            ->AddComponent<Frostrun::DeathCollision>()
            ->deathType = DeathCollisionType::OUT_OF_BOUNDS;

        // The rider as the game scene lays it out.
        auto document = std::make_shared<Engine::Json>(Parse(ReadAsset("scenes/Game.json")));
        // Points into the document, so the shared document has to stay alive for as long as the
        // node is used. Only top-level nodes are searched.
        const Engine::Json* riderNode = nullptr;
        for (const Engine::Json& node : *document)
            if (Engine::JsonReader::GetString(node, "name") == "Rider") riderNode = &node;
        EXPECT_NE(riderNode, nullptr) << "the game scene has no Rider";
        // EXPECT does not end the function, so the return is needed to keep the null node from
        // being dereferenced below.
        if (!riderNode) return;
        mRider = Engine::Template::Build(scene, document, *riderNode, nullptr, "", "Game");
        mAvatar = mRider->GetComponent<Frostrun::Avatar>();
        mModel = mRider->GetComponent<Frostrun::AvatarCharacterModel>();
        EXPECT_NE(mAvatar, nullptr);
        EXPECT_NE(mModel, nullptr);

        mPool = std::make_unique<Frostrun::ObjectPool>(scene, nullptr);
        mCatalogue = std::make_unique<Frostrun::AssetLoader>(mPool.get());
        // The id is spliced between two raw string pieces, so the entry always carries the same
        // one that LoadCharacter asks for.
        Engine::Json entries = Parse(std::string(R"([{"assetname": "_test/RiderTestModel", "isavatar": true, "initialnum": 1,
            "scale": 1.0, "avatarguid": ")") + TEST_GUID + R"("}])");
        mCatalogue->LoadFromJSON(&entries);
        // The model needs its pool and catalogue before LoadCharacter below can find the entry and
        // take an instance.
        mModel->SetSources(mPool.get(), mCatalogue.get());
        mHooks.avatar = mAvatar;
        // The rider keeps a pointer to the fixture's member, and the hooks are in place before the
        // character loads and Reset runs, so calls made during either are recorded as well.
        mAvatar->SetRunHooks(&mHooks);
        mAvatar->LoadCharacter(*Frostrun::Guid::Parse(TEST_GUID));
        mAvatar->Reset();
        Frames(1);
    }

    static Engine::Json Parse(const std::string& text) {
        auto parsed = Engine::JsonReader::Parse(text);
        // Bad text fails the test with the parser's message, yet the caller gets an empty value
        // and carries on. For the scene file that leads to the missing Rider check.
        EXPECT_TRUE(parsed.value.has_value()) << parsed.error;
        return parsed.value ? *parsed.value : Engine::Json();
    }

    // A flat or sloping strip of triangles from x0 (height y0) to x1 (height y1), 10 wide in z.
    GameObject* Ground(const char* name, float x0, float x1, float y0, float y1, const char* tag,
                       GameObject* parent = nullptr) {
        GameObject* o = mRuntime->GetScene().CreateGameObject(name, parent);
        o->SetTag(tag);
        o->SetLayer("GameWorld");
        // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that the
        // cross product of their edges points up, which holds only while x1 is greater than x0;
        // swapped ends would turn the surface face down.
        auto mesh = std::make_shared<Engine::TriangleMesh>(
            std::vector<Vec3>{{x0, y0, -5}, {x1, y1, -5}, {x1, y1, 5}, {x0, y0, 5}}, std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
        o->AddComponent<Engine::MeshCollider>()->SetMesh(mesh);
        return o;
    }

    GameObject* Box(const char* name, const Vec3& centre, const Vec3& size, const char* tag, const char* layer, bool bTrigger) {
        GameObject* o = mRuntime->GetScene().CreateGameObject(name);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(centre);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        // The size goes to the collider and the object's scale is left alone, so centre and size
        // are plain world measures.
        box->SetSize(size);
        box->SetTrigger(bTrigger);
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) mRuntime->RunFrame();
    }
    // Places the rider (x, y) and lets the ground routine look once from there.
    void Place(float x, float y, int frames = 1) {
        // Sets the position outright with z at 0 and changes no other state, so a jump or fall in
        // progress goes on from the new place. Passing 0 frames moves the rider without running an
        // update.
        mRider->GetTransform().SetPosition(Vec3(x, y, 0));
        Frames(frames);
    }
    float Y() const { return mRider->GetTransform().Position().y; }
    std::string AnimState() const {
        Engine::Animator* a = mModel->AnimatorComponent();
        // The placeholder text makes a failed comparison say that there was no animator, where a
        // null pointer would crash the test.
        return a ? a->CurrentStateName() : std::string("<no animator>");
    }
    // The object must carry a collider, as the result is dereferenced unchecked. Asking for the
    // base type serves both boxes and meshes.
    Engine::Collider& ColliderOf(GameObject* o) { return *o->GetComponent<Engine::Collider>(); }
    // A hand-made contact for calling the rider's collision handling without waiting for physics.
    // Only the collider is filled in; the other fields keep their defaults.
    Engine::Collision GroundContact() {
        Engine::Collision c;
        c.collider = mRuntime->GetScene().Find("GroundA")->GetComponent<Engine::Collider>();
        return c;
    }

    RecordingRunHooks mHooks; // first: it outlives the scene that holds the rider
    std::unique_ptr<Engine::Runtime> mRuntime;
    // The raw pointers below belong to the scene, and a second Build replaces them, so a test must
    // not keep copies across it.
    Frostrun::InfiniteTreadmill* mTreadmill = nullptr;
    Frostrun::Ramp* mRamp = nullptr;
    GameObject* mLog = nullptr;
    GameObject* mAutoJump = nullptr;
    GameObject* mRider = nullptr;
    Frostrun::Avatar* mAvatar = nullptr;
    Frostrun::AvatarCharacterModel* mModel = nullptr;
    // Members are destroyed in reverse order, so the catalogue goes before the pool it points to,
    // and the pool before the runtime whose scene it was built on.
    std::unique_ptr<Frostrun::ObjectPool> mPool;
    std::unique_ptr<Frostrun::AssetLoader> mCatalogue;
};

} // namespace RiderTest
