// The track objects as the rider meets them: a kinematic body with a capsule
// (and a board collider below it) is moved through shipped templates at a fixed
// delta, sending "DoAction" as the rider does, and a recording set of run hooks
// writes down what each contact did.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ObjectPool.h"
#include "content/ContentTestKit.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "track/BreakableEffectReplace.h"
#include "track/BreakableExplode.h"
#include "track/DeathCollision.h"
#include "track/InteractablePickupCoin.h"
#include "track/InteractablePickupFruit.h"
#include "track/InteractablePointPickupObj.h"
#include "track/MovingHazard.h"
#include "track/PickupTable.h"
#include "track/Ramp.h"
#include "track/SkiSlant.h"
#include "track/TrackObject.h"
#include "track/TrackRunHooks.h"

using Engine::GameObject;
using Engine::Vec3;
using Frostrun::PickupRemoveMethod;
using Frostrun::TrackCounterSet;
using Frostrun::TrackStatusEffect;
using Strings = std::vector<std::string>;

namespace {

// Writes every call down as text; points come from a fixed table by template name.
class RecordingHooks : public Frostrun::TrackRunHooks {
public:
    // With a null pool the hooks still write calls down, but nothing is recycled and
    // GetPooledObject hands back null.
    explicit RecordingHooks(Frostrun::ObjectPool* pool = nullptr) : mPool(pool) {}
    void HandlePickupObject(GameObject* go, PickupRemoveMethod m) override {
        // The enum goes into the text as its number, which is why the expected strings below end
        // in " 1" for RECYCLE_OBJECT.
        calls.push_back("remove " + go->Name() + " " + std::to_string(static_cast<int>(m)));
        // Other removal methods are written down and leave the object alone, so an object turns up
        // in the pool only if the pickup asked for recycling.
        if (mPool && m == PickupRemoveMethod::RECYCLE_OBJECT) mPool->Recycle(go);
    }
    void SendStatusTrackerCoinMessage(int) override { calls.push_back("coin message"); }
    GameObject* GetPooledObject(std::string_view name, GameObject* parent) override {
        // Written down before the lookup, so a take that finds no object still leaves its entry.
        calls.push_back("pool take " + std::string(name));
        return mPool ? mPool->GetGameObject(name, parent) : nullptr;
    }
    void RecycleObject(GameObject* go) override {
        calls.push_back("pool return " + go->Name());
        if (mPool) mPool->Recycle(go);
    }
    void PlaySharedSound(std::string_view clip, float pitch) override {
        calls.push_back("sound " + std::string(clip));
        pitches.push_back(pitch);
    }
    void AddCounter(TrackCounterSet set, std::string_view key, int n) override {
        // The set name is part of the key, so the same counter in the two sets stays apart. A key
        // not seen yet starts from 0, and repeated calls add up.
        counters[std::string(set == TrackCounterSet::MAIN ? "MAIN " : "WAYPOINT ") + std::string(key)] += n;
    }
    bool GetScoreValue(const GameObject* go, int& score) override {
        // The object asked about is the collider child, so the template name is read from its
        // parent and cut at the first bracket: a parent called "PickupPointStar(Clone)" is looked
        // up as "PickupPointStar" and gives 10. A name with no bracket is used whole, and an
        // object with no parent looks up the empty name, which is not in the table.
        const std::string parent = go->Parent() ? go->Parent()->Name() : "";
        auto it = points.find(parent.substr(0, parent.find('(')));
        score = it == points.end() ? 0 : it->second;
        return it != points.end();
    }
    bool GetJumpOverScoreAndText(const GameObject*, int& score, std::string& text) override {
        // Both outputs are set even though the answer is no, so a caller cannot read leftovers
        // from an earlier call.
        score = 0;
        text.clear();
        return false;
    }
    void ShowScorePopup(int n) override { calls.push_back("score popup " + std::to_string(n)); }
    void ShowCoinPopup(int n) override { calls.push_back("coin popup " + std::to_string(n)); }
    void ShowExtraLifePopup() override { calls.push_back("life popup"); }
    // The count check comes first because the index operator would insert a missing effect. An
    // effect that is not set reads as 0, which stands for no effect.
    float GetStatusEffectValue(TrackStatusEffect e) override { return effects.count(e) ? effects[e] : 0.0f; }
    void StartStatusEffect(TrackStatusEffect e, float seconds) override {
        // Seconds are cut to a whole number in the text, so 5.9 would read as 5; durations
        // compared through this string should be whole.
        calls.push_back("effect " + std::to_string(static_cast<int>(e)) + " " + std::to_string(static_cast<int>(seconds)));
    }
    // Handing back the fallback means the durations in these tests are the defaults built into the
    // pickups, such as the 5 seconds of the magnet and the shield.
    float GameInitFloat(std::string_view, float fallback) override { return fallback; }
    float BoostExtraSeconds(Frostrun::PickupType) override { return boostSeconds; }
    // Lives bypass AddCounter but use the same key form, so a test can compare them in the same
    // map as coins and score.
    void AddExtraLife() override { counters["MAIN Lives"] += 1; }

    // Order matters here, since tests compare the whole list or pick entries by position. Counter
    // changes and pitches are kept out of it and have to be checked in their own members.
    Strings calls;
    std::vector<float> pitches;
    std::map<std::string, int> counters;
    // Templates left out of this table, such as PickupFruitCherry, count as having no score, which
    // is a different answer from a score of 0.
    std::map<std::string, int> points = {{"PickupPointStar", 10}, {"PickupFruitApple", 25}, {"BreakableFence", 50}};
    std::map<TrackStatusEffect, float> effects;
    float boostSeconds = 0.0f;

private:
    // Not owned; the pool has to outlive the hooks.
    Frostrun::ObjectPool* mPool;
};

// What the rider does with a trigger's tag: pickups and breakables get "DoAction" on the collider's parent.
class RiderTouch : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override {
        GameObject* o = other.gameObject();
        // The tag is read from the collider's own object, but the message goes to the parent so
        // that it reaches the whole pickup. A tagged collider without a parent is skipped. The
        // capsule's object and the board both carry this component, so one pickup can get
        // "DoAction" twice in a pass and has to ignore the second.
        if ((o->CompareTag("Pickup") || o->CompareTag("Breakable")) && o->Parent())
            o->Parent()->BroadcastMessage("DoAction");
    }
};

// Gives each test a new pool, new recording hooks and a rider waiting clear of the origin. Tests
// either drive the rider through an object with Ride, or send "DoAction" straight to the object's
// Collider child when contact itself is not the point.
class TrackObjects : public ContentTest::PoolSceneTest {
protected:
    void SetUp() override {
        PoolSceneTest::SetUp();
        // One step is 0.02 s of game time, so 50 steps make a second. The frame counts and the
        // distance per frame in Ride depend on this value.
        mRuntime->Clock().SetFixedFrameDelta(0.02);
        pool = std::make_unique<Frostrun::ObjectPool>(GetScene(), nullptr);
        hooks = std::make_unique<RecordingHooks>(pool.get());
        // The chains and the pitch are reached through the classes, not through an object, so they
        // outlive a test. Without this reset a chain begun in one test could raise the points or
        // pitch seen by the next.
        Frostrun::InteractablePointPickupObj::Chain() = {};
        Frostrun::InteractablePointPickupObj::CurrentAudioPitch() = 1.0f;
        Frostrun::InteractablePickupFruit::Chain() = {};
        // The body: a capsule on a kinematic body, and a board below it with its own body,
        // so both touch a pickup in the same step.
        rider = GetScene().CreateGameObject("Rider");
        rider->SetLayer("Rider");
        auto* capsule = rider->AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.6f);
        capsule->SetCenter({0, 0.8f, 0});
        rider->AddComponent<Engine::RigidBody>()->SetKinematic(true);
        rider->AddComponent<RiderTouch>();
        GameObject* board = GetScene().CreateGameObject("Board", rider);
        board->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.2f, 1.6f});
        // At this height the board spans y 0.5 to 0.7, inside the capsule's height, and its 1.6 m
        // length reaches 0.8 m ahead of the rider's centre, past the capsule's 0.4 m radius.
        board->GetTransform().SetLocalPosition({0, 0.6f, 0});
        board->AddComponent<Engine::RigidBody>()->SetKinematic(true);
        board->AddComponent<RiderTouch>();
        Park();
    }
    // Six metres short of the origin, where most objects are placed. Follow it with a Step before
    // placing the next object, so that physics has seen the rider leave its old spot.
    void Park() { rider->GetTransform().SetPosition({0, 0, -6}); }
    GameObject* Place(const std::string& name, const Vec3& at) {
        GameObject* go = pool->GetGameObject(name, nullptr);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers therefore can get null after a failure has been reported.
        EXPECT_NE(go, nullptr) << name;
        if (!go) return nullptr;
        go->GetTransform().SetPosition(at);
        // Objects taken straight from the pool do not go through this line, which is how the test
        // without hooks gets a coin that has none.
        Frostrun::HandRunHooks(*go, hooks.get());
        return go;
    }
    // Moves the body along +z at 10 m/s for the given seconds.
    void Ride(float seconds) {
        // The added half rounds to the nearest frame. A float division such as 1.2 / 0.02 may land
        // just under 60, and plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int f = 0; f < frames; ++f) {
            Engine::Transform& t = rider->GetTransform();
            // 0.2 m in a 0.02 s frame gives the 10 m/s. The move comes before Step, so the physics
            // of that frame sees the new position.
            t.SetPosition(t.Position() + Vec3{0, 0, 0.2f});
            Step();
        }
    }
    // Declared before the hooks, so it is destroyed after them and their raw pointer to it stays
    // valid for as long as they exist.
    std::unique_ptr<Frostrun::ObjectPool> pool;
    std::unique_ptr<RecordingHooks> hooks;
    GameObject* rider = nullptr;
};

} // namespace

TEST_F(TrackObjects, EachPickupPaysOnceAndLeavesWithItsSound) {
    // "leave" stands for the removal: the status tracker's coin message, then the run's
    // HandlePickupObject with RECYCLE_OBJECT. Animated pickups leave after their animation;
    // power-ups leave at once, before the effect they give.
    struct Case {
        const char* name;
        // Compared as a whole map, so an empty one means that the pickup may not touch a counter
        // at all, not even by adding 0.
        std::map<std::string, int> counters;
        Strings calls;
    } cases[] = {
        {"Coin", {{"WAYPOINT Coins", 1}}, {"sound coin", "leave"}},
        {"CoinBig", {{"WAYPOINT Coins", 5}}, {"sound coin_bank", "coin popup 5", "leave"}},
        {"PickupLife", {{"MAIN Lives", 1}}, {"sound powerup", "leave", "life popup"}},
        {"PickupMagnet", {}, {"sound powerup", "leave", "effect 1 5"}},
        {"PickupShield", {}, {"sound powerup", "leave", "effect 8 5"}},
        {"PickupPointStar", {{"WAYPOINT Score", 10}}, {"score popup 10", "sound point", "leave"}},
        {"PickupFruitApple", {{"WAYPOINT Score", 25}}, {"sound fruit", "score popup 25", "leave"}},
        {"PickupFruitCherry", {}, {"sound fruit", "leave"}}, // no points in this run's table
        {"PickupQuestionMark", {}, {"sound powerup", "leave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hooks are shared by the cases, and both the calls and the counters are compared
        // exactly, so leftovers from the previous pickup would fail this one.
        hooks->calls.clear();
        hooks->counters.clear();
        // The previous case left the rider at z = 6. It goes back and takes a step while there is
        // nothing at the origin to touch.
        Park();
        Step();
        GameObject* pickup = Place(c.name, {0, 0, 0});
        ASSERT_NE(pickup, nullptr);
        // 60 frames of 0.2 m carry the rider from z = -6 to z = 6. It passes the origin halfway,
        // which leaves about 0.6 s for the animation and the removal.
        Ride(1.2f); // through it and out the other side; the pickup animation has run out by then
        EXPECT_EQ(hooks->counters, c.counters);
        Strings expected;
        // "leave" is spelled out here and not in the table because the removal entry holds the
        // name of the copy, which is known only once Place has returned it.
        for (const std::string& call : c.calls) {
            if (call != "leave") {
                expected.push_back(call);
                continue;
            }
            expected.push_back("coin message");
            expected.push_back("remove " + pickup->Name() + " 1");
        }
        EXPECT_EQ(hooks->calls, expected) << "paid once although capsule and board both touched it";
        EXPECT_FALSE(pickup->ActiveSelf()) << "back in the pool";
        // The templates in the table all differ, so the pool should hold exactly the one copy this
        // case returned.
        EXPECT_EQ(pool->GetNumObjectsInPool(c.name), 1);
    }
}

TEST_F(TrackObjects, EveryPickupLooksWholeAgainWhenItComesBackFromThePool) {
    for (const char* name : {"Coin", "CoinBig", "PickupFruitApple", "PickupFruitCherry", "PickupPointStar", "PickupLife",
                             "PickupMagnet", "PickupShield", "PickupQuestionMark"}) {
        SCOPED_TRACE(name);
        Park();
        Step();
        GameObject* pickup = Place(name, {0, 0, 0});
        Ride(1.2f);
        ASSERT_FALSE(pickup->ActiveSelf());
        GameObject* again = Place(name, {0, 0, 0});
        // Without the same copy the checks below would look at a new object and say nothing about
        // the reset.
        ASSERT_EQ(again, pickup);
        // The rider is past the pickup at z = 6, so this step lets the returned pickup run without
        // being collected again.
        Step();
        for (const char* part : {"Model", "Shadow"}) {
            SCOPED_TRACE(part);
            GameObject* o = again->FindChild(part);
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->ActiveSelf());
        }
        EXPECT_NEAR(again->FindChild("Model")->GetTransform().LocalScale().y, 1.0f, 1e-4f) << "not left shrunk by the pickup animation";
        // Clears the origin, so the next ride meets one pickup and not this one as well.
        pool->Recycle(again);
    }
}

TEST_F(TrackObjects, ARecycledPickupPaysAgainOnItsNextTrip) {
    GameObject* coin = Place("Coin", {0, 0, 0});
    Ride(1.2f);
    ASSERT_EQ(hooks->counters["WAYPOINT Coins"], 1);
    Park();
    Step();
    GameObject* again = Place("Coin", {0, 0, 0});
    EXPECT_EQ(again, coin) << "the same copy from the pool";
    EXPECT_TRUE(again->FindChild("Shadow")->ActiveSelf()) << "reset shows what the pickup hid";
    // The counter is not cleared between the trips, so 2 means one coin for each. If the mark that
    // stops a double payment survived recycling, the total would stay at 1.
    Ride(1.2f);
    EXPECT_EQ(hooks->counters["WAYPOINT Coins"], 2);
}

TEST_F(TrackObjects, PointChainsClimbWithinAQuarterSecondOfGameTime) {
    struct Case {
        const char* name;
        // The rows build on one another: the chain runs on from row to row, so their order
        // matters. 0.2 s is 10 steps and 0.3 s is 15, on either side of the quarter-second limit.
        float gap;      // seconds of game time since the previous pickup
        int points;     // this pickup's points
        float pitch;    // its sound's pitch
    } cases[] = {
        {"first", 1.0f, 10, 1.0f},
        {"0.2 s later", 0.2f, 20, 1.05f},
        {"0.3 s later starts over", 0.3f, 10, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = static_cast<int>(c.gap / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
        hooks->counters.clear();
        hooks->pitches.clear();
        GameObject* star = Place("PickupPointStar", {0, 0, 0});
        // Sent directly, with the rider still parked, so the time between two pickups is exactly
        // the steps taken above.
        star->FindChild("Collider")->BroadcastMessage("DoAction");
        EXPECT_EQ(hooks->counters["WAYPOINT Score"], c.points);
        // Fatal, because the next line reads the first entry and must not run on an empty list.
        ASSERT_EQ(hooks->pitches.size(), 1u);
        EXPECT_FLOAT_EQ(hooks->pitches[0], c.pitch);
    }
}

TEST_F(TrackObjects, ChainsTopOutAndPausesDoNotBreakThem) {
    struct Case {
        const char* name;
        const char* pickup;
        int count;      // pickups 0.1 s apart
        // Written as base points times the highest multiplier. Stars climb 10, 20, 30 and so on up
        // to 100 on the tenth, and the eleventh still pays 100; fruit stops climbing at 20 times
        // 25.
        int lastPoints; // of the last one
    } cases[] = {
        {"eleventh star", "PickupPointStar", 11, 10 * 10},
        {"twenty-first fruit", "PickupFruitApple", 21, 25 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.count; ++i) {
            // Cleared for each pickup, so after the loop the counter holds the last payment and
            // not the sum of the chain.
            hooks->counters.clear();
            if (i == c.count / 2) {
                // Paused for a long while in the middle of the chain: game time stands still.
                mRuntime->Clock().SetTimeScale(0.0f);
                // 100 steps would be 2 s at normal speed, far beyond the chain's limit. A chain
                // timed by anything but scaled game time would start over here and miss the
                // expected total.
                Step(100);
                mRuntime->Clock().SetTimeScale(1.0f);
            }
            GameObject* go = Place(c.pickup, {0, 0, 0});
            go->FindChild("Collider")->BroadcastMessage("DoAction");
            // 5 steps are 0.1 s, which keeps the next pickup inside the chain.
            Step(5);
        }
        EXPECT_EQ(hooks->counters["WAYPOINT Score"], c.lastPoints);
    }
}

TEST_F(TrackObjects, WithoutHooksAPickupLogsOnceAndTheGameGoesOn) {
    Engine::LogCapture capture;
    // Taken from the pool directly and not through Place, so no hooks are handed over.
    GameObject* coin = pool->GetGameObject("Coin", nullptr);
    coin->GetTransform().SetPosition({0, 0, 0});
    Ride(1.2f);
    int warnings = 0;
    for (const auto& line : capture.Lines())
        if (line.text == "InteractablePickupCoin has no run hooks") ++warnings;
    // The capsule and the board both pass through the coin, and still one warning is expected, so
    // the message must not be repeated for each contact.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(coin->ActiveSelf()) << "nothing removed it";
}

TEST_F(TrackObjects, ABreakableBurstsIntoPooledDebrisThatFliesAndComesBack) {
    GameObject* fence = Place("BreakableFence", {0, 0, 0});
    // 40 frames take the rider from z = -6 to z = 2, through the fence at the origin.
    Ride(0.8f);
    EXPECT_EQ(hooks->counters["WAYPOINT Score"], 50);
    EXPECT_FALSE(fence->FindChild("Model")->ActiveSelf()) << "the whole fence is hidden";
    auto* effect = fence->FindChild("Collider")->GetComponent<Frostrun::BreakableEffectReplace>();
    GameObject* broken = effect->BrokenCopy();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Parent(), fence);
    GameObject* post = broken->FindChild("PostLeft");
    // A copy of the world position, kept to measure how far the piece has moved 0.4 s later.
    const Vec3 rest = post->GetTransform().Position();
    Step(20);
    EXPECT_TRUE(post->GetComponent<Frostrun::BreakableExplode>()->IsFlying());
    EXPECT_GT((post->GetTransform().Position() - rest).Length(), 0.5f) << "the piece flew off";
    // With the 20 steps above this makes about 3.9 s since the ride ended, long enough for the
    // debris to be returned.
    Step(static_cast<int>(3.5f / 0.02f));
    EXPECT_EQ(effect->BrokenCopy(), nullptr);
    EXPECT_FALSE(broken->ActiveSelf()) << "back in the pool after DestructionTime";
    // The debris goes back through RecycleObject, not through HandlePickupObject as pickups do, so
    // the entry reads "pool return". The pointer can still be read because the pool keeps the
    // object.
    EXPECT_EQ(hooks->calls.back(), "pool return " + broken->Name());
    EXPECT_FALSE(post->GetComponent<Frostrun::BreakableExplode>()->IsFlying()) << "reset to kinematic";
}

TEST_F(TrackObjects, RampBandsFollowTheirMarkers) {
    GameObject* ramp = Place("RampSmall", {0, 0, 0});
    Step();
    // The ray hits the deck or the lip; the ramp sits at the ramp's foot beside them.
    Frostrun::Ramp* r = Frostrun::Ramp::ForSurface(ramp->FindChild("Deck"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Frostrun::Ramp::ForSurface(ramp->FindChild("Lip")), r);
    EXPECT_EQ(Frostrun::Ramp::ForSurface(rider), nullptr);
    EXPECT_FLOAT_EQ(r->gameObject()->GetTransform().Position().y, 0.0f) << "heights are measured from the foot";
    // A height of 1 makes the y values in the table below equal to the share of the ramp's height.
    EXPECT_FLOAT_EQ(r->RampHeight, 1.0f) << "the perfect marker's height";
    using Zone = Frostrun::Ramp::Zone;
    struct Case {
        const char* name;
        float y;
        Zone zone;
        // The expected jump multiplier, not a height in metres. Outside the ramp's range it is 1,
        // which leaves the jump unchanged.
        float height;
    } cases[] = {
        {"low on the ramp", 0.2f, Zone::MISS, 0.6f},  {"past the OK marker", 0.5f, Zone::OK, 1.0f},
        {"past the good marker", 0.8f, Zone::GOOD, 1.25f}, {"at the lip", 0.95f, Zone::PERFECT, 1.5f},
        {"above the top", 1.2f, Zone::NONE, 1.0f},    {"below the ramp", -0.1f, Zone::NONE, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frostrun::Ramp::Result result = r->GetJumpHeightTuning(c.y);
        EXPECT_EQ(result.zone, c.zone);
        EXPECT_FLOAT_EQ(result.heightMultiply, c.height);
    }
}

TEST(TrackObjectGuards, DivisionsByZeroAreRefusedWithAWarning) {
    Engine::LogCapture capture;
    // With no angle to snap to, the twist comes back as it went in.
    EXPECT_FLOAT_EQ(Frostrun::SkiSlant::SnapTwist(100.0f, 0.0f), 100.0f);
    // 112.5 / 45 is 2.5, which goes to 2 and gives 90; the next line has 3.5, which goes to 4 and
    // gives 180. Rounding halves up would give 135 in this line.
    EXPECT_FLOAT_EQ(Frostrun::SkiSlant::SnapTwist(112.5f, 45.0f), 90.0f) << "halves go to even";
    EXPECT_FLOAT_EQ(Frostrun::SkiSlant::SnapTwist(157.5f, 45.0f), 180.0f);
    EXPECT_FLOAT_EQ(Frostrun::SkiSlant::ScaleFactor(0.0f), 1.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "SkiSlant snapAngle must be above 0"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "SkiSlant scale factor must be above 0"));
    Frostrun::Ramp flat; // no height: every take-off is ungraded
    EXPECT_EQ(flat.GetJumpHeightTuning(0.5f).zone, Frostrun::Ramp::Zone::NONE);
}

TEST(PickupTableChances, BadChancesAndTheMarkerItselfCountAsZero) {
    struct Case {
        const char* name;
        Engine::Json chance;
        bool bWarned;
    } cases[] = {
        {"negative", Engine::Json(-0.5f), true},
        {"text", Engine::Json("half"), true},
        {"above one", Engine::Json(1.5f), true},
        {"fine", Engine::Json(0.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        Frostrun::PickupTable table;
        Engine::Json json = Engine::Json::array({Engine::Json{{"pickupitem", "A"}, {"chance", c.chance}},
                                                 Engine::Json{{"pickupitem", "B"}, {"chance", 0.4f}}});
        table.LoadPickupTable(&json);
        EXPECT_EQ(capture.Contains(Engine::LogLevel::Warning, "PickupTable chance must be a number from 0 to 1: A"),
                  c.bWarned);
        // Chances are laid end to end. With A at 0.5, A covers 0 to 0.5 and B 0.5 to 0.9, so a
        // draw of 0.2 gives A. With A counted as 0, B covers 0 to 0.4 and the same draw gives B.
        // This also shows that 1.5 is dropped and not cut down to 1, since A would then still win.
        EXPECT_EQ(table.SelectionFor(0.2f), c.bWarned ? "B" : "A") << "B's window starts where A's ends";
    }
    Engine::LogCapture capture;
    Frostrun::PickupTable table;
    Engine::Json json = Engine::Json::array({Engine::Json{{"pickupitem", "PickupQuestionMark"}, {"chance", 1.0f}}});
    table.LoadPickupTable(&json);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "PickupTable cannot draw the marker itself"));
    // The one entry counts as zero, so no draw falls in a window, low or high, and the table
    // answers with a plain coin.
    for (float v : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(table.SelectionFor(v), "Coin");
}

TEST_F(TrackObjects, AMovingHazardTurnsBackAtAnObstacleAndRestsWhereItStartedOnReset) {
    GameObject* penguin = Place("HazardMovingPenguin", {0, 0, 0});
    GameObject* rock = Place("HazardRock", {3.0f, 0, 0});
    ASSERT_NE(rock, nullptr);
    auto* hazard = penguin->FindChild("Mover")->GetComponent<Frostrun::MovingHazard>();
    // At 2 m/s the hazard gets to x = 2.2 after 1.1 s, or 55 steps, so the checks below run about
    // 5 steps after the turn, while the cooldown still holds.
    Step(60); // 1.2 s at 2 m/s: the bumper (half a metre wide each way) reaches the rock at x = 2.2
    EXPECT_LT(hazard->Velocity().x, 0.0f) << "turned back";
    EXPECT_TRUE(hazard->IsOnCooldown());
    const float turnedAt = penguin->FindChild("Mover")->GetTransform().LocalPosition().x;
    Step(20);
    EXPECT_LT(penguin->FindChild("Mover")->GetTransform().LocalPosition().x, turnedAt);
    pool->Recycle(penguin);
    // Checked without a step in between, so recycling itself has to restore the place and the
    // direction. The next trip relies on starting at 0 and moving towards +x.
    EXPECT_FLOAT_EQ(penguin->FindChild("Mover")->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_GT(hazard->Velocity().x, 0.0f);
}

TEST(CoinAward, CoinEffectsScaleTheCoinValue) {
    struct Case {
        const char* name;
        int coinValue;
        // Adding comes before multiplying: a coin worth 1 with 1 added and doubled is (1 + 1) * 2
        // = 4, where the other order would give 3. A multiplier of 0 is skipped, so it does not
        // wipe out the coins.
        float multiply; // 0: no effect
        float add;
        int coins;
    } cases[] = {
        {"no effects", 1, 0, 0, 1},
        {"doubled", 1, 2, 0, 2},
        {"one added, then doubled", 1, 2, 1, 4},
        {"big coin with one added", 5, 0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frostrun::InteractablePickupCoin::CoinsFor(c.coinValue, c.multiply, c.add), c.coins);
    }
}

TEST_F(TrackObjects, ACoinUnderAnEffectShowsItsCoinsAndBoostsLengthenPowerUps) {
    hooks->effects[TrackStatusEffect::COINMULTIPLY] = 3.0f;
    Place("Coin", {0, 0, 0})->FindChild("Collider")->BroadcastMessage("DoAction");
    EXPECT_EQ(hooks->counters["WAYPOINT Coins"], 3);
    // Entry 0 is the coin's sound. A coin worth one shows no popup in the pickup table above, but
    // one worth three does.
    EXPECT_EQ(hooks->calls[1], "coin popup 3");
    hooks->calls.clear();
    hooks->boostSeconds = 3.0f;
    Place("PickupMagnet", {0, 0, 0})->FindChild("Collider")->BroadcastMessage("DoAction");
    // Reading the last entry works because a power-up leaves first and starts its effect
    // afterwards.
    EXPECT_EQ(hooks->calls.back(), "effect 1 8") << "5 s of game-init default and 3 s of boost";
}

TEST_F(TrackObjects, RandomizersActOncePerCopyNotOnEveryTrip) {
    GameObject* rock = Place("HazardRock", {0, 0, 0});
    Step();
    // Read after a step, so the randomizers have had their turn on this copy before its rotation
    // is taken as the reference.
    const Engine::Quat first = rock->FindChild("Model")->GetTransform().LocalRotation();
    pool->Recycle(rock);
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        GameObject* again = Place("HazardRock", {0, 0, 0});
        ASSERT_EQ(again, rock);
        Step();
        const Engine::Quat q = again->FindChild("Model")->GetTransform().LocalRotation();
        // A turn about the vertical axis changes just w and y of a quaternion, so these two show
        // whether the model was turned again.
        EXPECT_FLOAT_EQ(q.w, first.w);
        EXPECT_FLOAT_EQ(q.y, first.y);
        // Returned at the end of each trip, so the next Place gets this same copy.
        pool->Recycle(again);
    }
}

TEST_F(TrackObjects, ASlantTiltsItsObjectDownTheSlopeAndScalesIt) {
    GameObject* bump = GetScene().CreateGameObject("Bump");
    // Placed away from the origin on purpose: tilting about the world origin would shift z away
    // from 5.
    bump->GetTransform().SetPosition({2, 0, 5});
    auto* slant = bump->AddComponent<Frostrun::SkiSlant>();
    // Twist off and equal scale limits take the chance out of the result. The fields are set
    // before the first Step, so the slant works with them.
    slant->randomTwistRotation = false;
    slant->minScale = 2.0f;
    slant->maxScale = 2.0f;
    Step();
    const Vec3 up = bump->GetTransform().Up();
    // The slope is 18 degrees, so the up vector should have about 0.951 in y and 0.309 in z, with
    // nothing sideways in x.
    EXPECT_NEAR(up.y, std::cos(18.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(std::abs(up.z), std::sin(18.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bump->GetTransform().Position().z, 5.0f) << "turned about its own position";
    EXPECT_FLOAT_EQ(bump->GetTransform().LocalScale().y, 2.0f);
}

TEST(DeathCollisionFields, NamesAndNumbersReadAndAnythingElseWarns) {
    struct Case {
        const char* name;
        Engine::Json value;
        Frostrun::DeathCollisionType expected;
        bool bWarned;
    } cases[] = {
        {"name", Engine::Json("PIT_FALL"), Frostrun::DeathCollisionType::PIT_FALL, false},
        {"number", Engine::Json(6), Frostrun::DeathCollisionType::ICE_SLIP, false},
        {"unknown name", Engine::Json("LAVA"), Frostrun::DeathCollisionType::TRIP_SLIDE, true},
        {"number out of range", Engine::Json(9), Frostrun::DeathCollisionType::TRIP_SLIDE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        // A new object for each row, so a type read by an earlier row cannot pass for the fallback
        // TRIP_SLIDE.
        Frostrun::DeathCollision d;
        d.ReadFields(Engine::Json{{"type", "DeathCollision"}, {"deathType", c.value}});
        EXPECT_EQ(d.deathType, c.expected);
        EXPECT_EQ(capture.Contains(Engine::LogLevel::Warning, "DeathCollision unknown deathType"), c.bWarned);
    }
}

TEST_F(TrackObjects, ABrokenCopyGoesBackWithItsBreakableWhicheverWayThatLeaves) {
    struct Case {
        const char* name;
        bool bThroughThePool; // else the breakable is only switched off
    } cases[] = {{"recycled by the pool", true}, {"switched off", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* fence = Place("BreakableFence", {0, 0, 0});
        fence->FindChild("Collider")->BroadcastMessage("DoAction");
        auto* effect = fence->FindChild("Collider")->GetComponent<Frostrun::BreakableEffectReplace>();
        GameObject* broken = effect->BrokenCopy();
        ASSERT_NE(broken, nullptr);
        // 0.06 s, far less than the debris normally stays out, so its return below is caused by
        // the breakable leaving and not by its own timer.
        Step(3);
        if (c.bThroughThePool) pool->Recycle(fence);
        else fence->SetActive(false);
        Step();
        EXPECT_EQ(effect->BrokenCopy(), nullptr);
        EXPECT_FALSE(broken->ActiveSelf());
        // Debris still parented to the fence would travel into the pool with it and appear again
        // on the fence's next trip.
        EXPECT_NE(broken->Parent(), fence) << "not left behind under the breakable";
        // Switching the fence off does not put it in the pool, so it is recycled by hand here;
        // otherwise the Place below could not get the same copy back.
        if (!c.bThroughThePool) pool->Recycle(fence);
        GameObject* again = Place("BreakableFence", {0, 0, 0});
        ASSERT_EQ(again, fence);
        EXPECT_TRUE(again->FindChild("Model")->ActiveSelf()) << "whole again";
        pool->Recycle(again);
    }
}

TEST_F(TrackObjects, WithoutAMarkerOnTopARampIsAsHighAsItsRidingSurfaces) {
    GameObject* copy = GetScene().CreateGameObject("Ramp(Clone)");
    GameObject* surface = GetScene().CreateGameObject("Surface", copy);
    surface->SetTag("Rideable");
    surface->AddComponent<Engine::BoxCollider>()->SetSize({3, 2, 3});
    // A box 2 m high centred at y = 1 reaches from 0 to 2, which is where the expected height of 2
    // comes from.
    surface->GetTransform().SetLocalPosition({0, 1, 0});
    GameObject* foot = GetScene().CreateGameObject("Markers", copy);
    // The ramp sits on a sibling of the surface, so it has to find the riding surfaces through the
    // shared parent, not among its own children.
    auto* ramp = foot->AddComponent<Frostrun::Ramp>();
    Frostrun::Ramp::JumpHeightTuning band;
    band.endRange = 0.5f;
    band.heightMultiply = 2.0f;
    band.zonePopup = Frostrun::Ramp::Zone::GOOD;
    ramp->TuningList = {band};
    Step();
    EXPECT_FLOAT_EQ(ramp->RampHeight, 2.0f);
    EXPECT_EQ(ramp->GetJumpHeightTuning(0.9f).zone, Frostrun::Ramp::Zone::GOOD) << "0.45 of the height";
    // 1.1 of 2 m is 0.55, past the end of the one band at 0.5, so the take-off is not graded even
    // though it is still below the top.
    EXPECT_EQ(ramp->GetJumpHeightTuning(1.1f).zone, Frostrun::Ramp::Zone::NONE);
}

TEST_F(TrackObjects, WhatTurnsAMovingHazardBack) {
    struct Case {
        const char* tag;
        bool bTurns;
    } cases[] = {{"Hazard", true}, {"Pickup", true}, {"Untagged", true}, {"OutOfBounds", true},
                 {"JumpOver", false}, {"Rideable", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject* penguin = Place("HazardMovingPenguin", {0, 0, 0});
        GameObject* wall = GetScene().CreateGameObject("Obstacle");
        wall->SetTag(c.tag);
        wall->GetTransform().SetPosition({3.0f, 0.5f, 0});
        // One metre wide around x = 3, so its near face is at 2.5. The hazard's bumper, reaching
        // half a metre ahead, meets it at x = 2 after 1 s, or 50 steps, well within the 60 steps
        // below.
        wall->AddComponent<Engine::BoxCollider>()->SetSize({1, 2, 4});
        auto* hazard = penguin->FindChild("Mover")->GetComponent<Frostrun::MovingHazard>();
        Step(60);
        EXPECT_EQ(hazard->Velocity().x < 0.0f, c.bTurns);
        // The wall does not come from the pool, so it is destroyed at once; left standing, it
        // would block the hazard of the next case whatever that case's tag.
        GetScene().DestroyImmediate(wall);
        pool->Recycle(penguin);
    }
}
