// The course's own run hooks with the real pool, the shipped catalogue and the
// metrics store: pickups taken off their track piece, points in WAYPOINT
// "Score", shared sound players at the pickup's pitch, jump-over bonuses read
// from the catalogue, and what happens without a status tracker.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TrackTestKit.h"
#include "content/ContentTestKit.h"
#include "content/ObjectPool.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "run/GameMetrics.h"
#include "run/GameMetricsTrackCounters.h"
#include "track/ColliderGameplayData.h"
#include "track/CourseRunHooks.h"
#include "track/InteractablePickupFruit.h"
#include "track/InteractablePointPickupObj.h"
#include "track/TrackObject.h"
#include "track/TrackPiece.h"
#include "track/TreadMillChunk.h"

using Engine::GameObject;
using Frostrun::GameMetrics;
using Frostrun::PickupRemoveMethod;
using C = Frostrun::GameMetrics::MetricContainer;

namespace {

// Joins the real pool, hooks and metrics to a headless audio device. Tests lay objects with Place,
// set them off with Touch, and then read the result from the pool counts, the metrics or the
// recorded sounds.
class CourseHooks : public ContentTest::PoolSceneTest {
protected:
    // The base class comes first because the pool and the hooks are built on its scene, and the
    // pool comes before the hooks that take it. The pickup chains and the current pitch are
    // reached through static accessors and outlive a test, so they are put back here. Otherwise a
    // chain begun in one test would raise the pitch or points in the next.
    void SetUp() override {
        PoolSceneTest::SetUp();
        Engine::AudioDevice::SetCurrent(&audio);
        audio.Init();
        pool = std::make_unique<Frostrun::ObjectPool>(GetScene(), nullptr);
        hooks = std::make_unique<Frostrun::CourseRunHooks>(GetScene(), *pool, &TrackTest::ShippedCatalogue(), &counters);
        Frostrun::InteractablePointPickupObj::Chain() = {};
        Frostrun::InteractablePointPickupObj::CurrentAudioPitch() = 1.0f;
        Frostrun::InteractablePickupFruit::Chain() = {};
    }
    // The hooks go first, while the pool and the audio device they worked with still exist. The
    // device is then withdrawn as the current one before this fixture's member is destroyed.
    void TearDown() override {
        hooks.reset();
        Engine::AudioDevice::SetCurrent(nullptr);
    }
    // On a piece the object is laid as the treadmill lays it, so the piece holds it.
    GameObject* Place(const std::string& name, GameObject* piece = nullptr) {
        GameObject* go = nullptr;
        if (auto* chunk = piece ? piece->GetComponent<Frostrun::TreadMillChunk>() : nullptr) {
            // The piece needs its pool, catalogue and hooks before it is asked to lay an object.
            // They are handed over on each call, so a piece fresh from the pool works too.
            chunk->SetSources({pool.get(), &TrackTest::ShippedCatalogue(), nullptr, hooks.get()});
            go = chunk->AddObjectToStage(name, Engine::Vec3(0, 0, 0));
        } else {
            // Without a piece, or with a parent that has no TreadMillChunk, the object comes
            // straight from the pool. No chunk is there to pass on the hooks, so they are handed
            // over here.
            go = pool->GetGameObject(name, piece);
            if (go) Frostrun::HandRunHooks(*go, hooks.get());
        }
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    // Stands in for the runner's contact by sending DoAction to the child named "Collider", which
    // the object must have.
    static void Touch(GameObject* go) { go->FindChild("Collider")->BroadcastMessage("DoAction"); }
    // Counts how often a clip was started, adding 1 for each record that is a Start of that clip
    // and 0 for the others. Other kinds of record do not count as plays.
    int Starts(const std::string& clip) {
        int n = 0;
        for (const auto& r : audio.Headless()->Records()) n += r.kind == Engine::PlayRecord::Kind::Start && r.clipName == clip;
        return n;
    }

    // Members are built in this order and destroyed in reverse. The metrics must stand before the
    // counters made from them, and the hooks, declared last, go before the pool.
    Engine::AudioDevice audio{nullptr};
    GameMetrics metrics{nullptr, nullptr};
    Frostrun::GameMetricsTrackCounters counters{metrics};
    std::unique_ptr<Frostrun::ObjectPool> pool;
    std::unique_ptr<Frostrun::CourseRunHooks> hooks;
};

} // namespace

// Off a piece the method decides what becomes of the coin: only RECYCLE_OBJECT pools it, and
// HIDE_OBJECT just switches it off. On a piece the three methods tried, even NONE, end alike, with
// the coin inactive and back in the pool.
TEST_F(CourseHooks, UsedObjectsLeaveByTheirMethodAndAlwaysThroughTheirPiece) {
    struct Case {
        const char* name;
        bool bOnPiece;
        PickupRemoveMethod method;
        bool bInPool;
        bool bActive;
    } cases[] = {
        {"off a piece, recycled", false, PickupRemoveMethod::RECYCLE_OBJECT, true, false},
        {"off a piece, hidden", false, PickupRemoveMethod::HIDE_OBJECT, false, false},
        {"off a piece, removed from the stage", false, PickupRemoveMethod::REMOVE_FROM_STAGE, false, true},
        {"off a piece, none", false, PickupRemoveMethod::NONE, false, true},
        {"on a piece, hidden", true, PickupRemoveMethod::HIDE_OBJECT, true, false},
        {"on a piece, none", true, PickupRemoveMethod::NONE, true, false},
        {"on a piece, recycled", true, PickupRemoveMethod::RECYCLE_OBJECT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = c.bOnPiece ? pool->GetGameObject("StageChunk", nullptr) : nullptr;
        GameObject* coin = Place("Coin", piece);
        // Read after the coin has been taken out, so a recycled coin shows as exactly one more.
        const int idleBefore = pool->GetNumObjectsInPool("Coin");
        EXPECT_EQ(Frostrun::IsOnTrackPiece(coin), c.bOnPiece);
        hooks->HandlePickupObject(coin, c.method);
        EXPECT_EQ(pool->GetNumObjectsInPool("Coin"), idleBefore + (c.bInPool ? 1 : 0));
        EXPECT_EQ(coin->ActiveSelf(), c.bActive);
        // A coin the hook did not pool is returned by hand, so that no case leaves one lying about
        // for the next. The piece follows after its coin.
        if (!c.bInPool) pool->Recycle(coin);
        if (piece) pool->Recycle(piece);
    }
}

TEST_F(CourseHooks, PointsGoToTheRunsScoreAndCoinsAndLivesToTheirCounters) {
    GameObject* piece = pool->GetGameObject("StageChunk", nullptr);
    // Score and lives are compared as differences, so the test does not depend on the values a run
    // starts with.
    const int scoreBefore = metrics.GetValue<int>(C::WAYPOINT, "Score");
    const int livesBefore = metrics.GetValue<int>(C::MAIN, "Lives");
    Touch(Place("PickupPointStar", piece)); // 10 points in the catalogue
    Touch(Place("PickupFruitApple", piece)); // 25 points, its own chain
    Touch(Place("Coin", piece));
    Touch(Place("PickupLife", piece));
    // 10 for the star and 25 for the apple make 35, so the coin and the life must add nothing to
    // the score.
    EXPECT_EQ(metrics.GetValue<int>(C::WAYPOINT, "Score") - scoreBefore, 35);
    EXPECT_EQ(metrics.GetValue<int>(C::WAYPOINT, "Coins"), 1);
    EXPECT_EQ(metrics.GetValue<int>(C::MAIN, "Lives") - livesBefore, 1);
    Step(30); // the animated ones leave after their animation
    for (const char* name : {"PickupPointStar", "PickupFruitApple", "Coin", "PickupLife"}) {
        SCOPED_TRACE(name);
        // One of each was laid, so a count of 1 means that this very object came back.
        EXPECT_EQ(pool->GetNumObjectsInPool(name), 1) << "taken off the piece and back in the pool";
    }
}

TEST_F(CourseHooks, SharedPlayersPlayAtThePickupsPitchAndMissingOnesStaySilent) {
    // The player is registered as "synth:point" but looked up, and recorded, as "point".
    hooks->AddSharedSound("synth:point");
    Touch(Place("PickupPointStar"));
    Step(5); // 0.08 s later: the chain climbs
    Touch(Place("PickupPointStar"));
    EXPECT_EQ(Starts("point"), 2);
    ASSERT_NE(hooks->SharedSound("point"), nullptr);
    // SetUp puts the pitch at 1.0. The first star plays at that pitch and the second, still within
    // the chain, one step of 0.05 higher.
    EXPECT_FLOAT_EQ(hooks->SharedSound("point")->Voice().Pitch(), 1.05f);
    Touch(Place("Coin")); // no shared "coin" player on this course
    EXPECT_EQ(Starts("coin"), 0);
}

// Handing the hooks to an object fills the score and popup text of its jump-over collider from the
// catalogue. That must happen once, so a value changed later is kept.
TEST_F(CourseHooks, JumpOverBonusesComeFromTheCatalogueOnce) {
    struct Case {
        const char* name;
        const char* child;
        int score;
        const char* text;
    } cases[] = {
        {"HazardLog", "JumpOver", 50, "ui_jumpover_log"},
        {"HazardRock", "JumpOver", 75, "ui_jumpover_rock"},
        {"HazardPit", "JumpOver", 150, "ui_jumpover_pit"},
        {"HazardMovingPenguin", "Mover/JumpOver", 200, "ui_jumpover_penguin"}, // a level deeper, on the mover
        {"HazardMovingSnowball", "Mover/JumpOver", 150, "ui_jumpover_snowball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Place(c.name);
        // The child is named by its path from the object, so "Mover/JumpOver" finds a collider two
        // levels down.
        auto* data = go->FindChild(c.child)->GetComponent<Frostrun::ColliderGameplayData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Score, c.score);
        EXPECT_EQ(data->PopupDisplayText, c.text);
        EXPECT_EQ(data->HasBonus(), c.score > 0);
        // No row of the table uses 7, so a second read would show, for example as 50 for the log.
        data->Score = 7; // handing the hooks in again does not read the catalogue again
        Frostrun::HandRunHooks(*go, hooks.get());
        EXPECT_EQ(data->Score, 7);
        pool->Recycle(go);
    }
}

TEST_F(CourseHooks, WithoutAStatusTrackerEffectsReadZeroAndStartingOneLogsOnce) {
    Engine::LogCapture capture;
    Touch(Place("PickupMagnet"));
    Touch(Place("PickupShield"));
    int warnings = 0;
    // rfind with position 0 matches only at the start of the line, so this counts the lines that
    // begin with the text. Two effects are started, but the warning may appear only once.
    for (const auto& line : capture.Lines()) warnings += line.text.rfind("CourseRunHooks has no status effect tracker", 0) == 0;
    EXPECT_EQ(warnings, 1);
    // With no tracker to ask, the value is 0 rather than a failure, even after the magnet was
    // picked up.
    EXPECT_EQ(hooks->GetStatusEffectValue(Frostrun::TrackStatusEffect::COINMAGNET), 0.0f);
    EXPECT_EQ(pool->GetNumObjectsInPool("PickupMagnet"), 1) << "the pickup itself still left";
}

TEST_F(CourseHooks, AnObjectLeavesOnlyThroughThePieceThatHoldsIt) {
    GameObject* piece = pool->GetGameObject("StageChunk", nullptr);
    GameObject* held = Place("Coin", piece);
    // Its parent is the piece, yet the piece was never told of it. Being a child in the scene and
    // being held by the chunk are separate things.
    GameObject* stray = pool->GetGameObject("Coin", piece); // under the piece, never laid on it
    auto* chunk = piece->GetComponent<Frostrun::TreadMillChunk>();
    ASSERT_NE(chunk, nullptr);
    Engine::LogCapture capture;
    // True says that the object is on a piece, not that it was removed. The stray stays where it
    // is and the refusal is logged.
    EXPECT_TRUE(Frostrun::TakeOffTrackPiece(stray));
    EXPECT_EQ(stray->Parent(), piece) << "a piece gives back only what it holds";
    EXPECT_TRUE(capture.Contains("RemoveGameObject for " + piece->Name() + ": " + stray->Name() + " is not on it"));
    EXPECT_TRUE(Frostrun::TakeOffTrackPiece(held));
    EXPECT_FALSE(chunk->HoldsObject(held));
    // Only the held coin has come back, as the stray is still out.
    EXPECT_EQ(pool->GetNumObjectsInPool("Coin"), 1);
    GameObject* loose = pool->GetGameObject("Coin", nullptr);
    EXPECT_FALSE(Frostrun::TakeOffTrackPiece(loose)) << "on no piece: the caller decides";
    // The stray is still a child of the piece, so it is returned before the piece itself.
    pool->Recycle(stray);
    pool->Recycle(loose);
    pool->Recycle(piece);
}
