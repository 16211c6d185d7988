// The slalom: the streak ladder and its notes, the gate detector's edge test,
// and a slalom ridden in the game scene: flags carried past the rider by the
// course, scored into the run, the perfect bonus at the end gate, misses, a
// death in the middle and a start gate that starts everything over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "app/RunScreens.h"
#include "content/ObjectPool.h"
#include "engine/animation/Animator.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiText.h"
#include "rider/Avatar.h"
#include "rider/PointScale.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/SlalomGates.h"
#include "run/SlalomTracker.h"
#include "ui/uiHUD.h"
#include "ui/uiWidgetNPCDialog.h"

namespace {

using Engine::Vec3;
using Frostrun::GateDetector;
using Frostrun::PointScale;
using Frostrun::SlalomFlagCounter;
using Frostrun::SlalomSide;
using Frostrun::SlalomTracker;
using MC = Frostrun::GameMetrics::MetricContainer;

// Builds a one-row ladder document and has LoadPointScale read it, so the tests go through the
// same loading code as real data. The step keys count from 1: Ladder({10, 20, 30}) writes step1 =
// 10 up to step3 = 30.
PointScale Ladder(std::vector<int> values) {
    Engine::Json row = Engine::Json::object();
    row["ladderenum"] = "LADDER_SLALOM";
    for (std::size_t i = 0; i < values.size(); ++i) row["step" + std::to_string(i + 1)] = values[i];
    Engine::Json doc = Engine::Json::array();
    doc.push_back(row);
    PointScale scale;
    scale.LoadPointScale(&doc);
    return scale;
}

TEST(SlalomFlagCounter, EachFlagOfAStreakScoresTheNextRungAndTheLastRungRepeats) {
    const PointScale ladder = Ladder({10, 20, 30});
    struct Case {
        const char* name;
        float multiply, add;
        std::vector<int> expected; // points of flags 1, 2, ...
    };
    // A multiplier of 0 means no multiplier, not zero points. The add goes onto the rung before
    // the multiplier is applied: the second flag with 2 and 5 pays (20 + 5) * 2 = 50, not 45.
    const Case cases[] = {
        {"no boosts: five flags on a three-rung ladder", 0.0f, 0.0f, {10, 20, 30, 30, 30}},
        {"a multiplier of 2 and an add of 5", 2.0f, 5.0f, {30, 50, 70}},
        {"an add alone", 0.0f, 50.0f, {60, 70}},
        {"a multiplier alone", 3.0f, 0.0f, {30, 60, 90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlalomFlagCounter counter;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(counter.Add(1, &ladder, c.multiply, c.add), c.expected[i]) << "flag " << i + 1;
            // Add returns the points while the counter itself holds the number of flags, so the
            // value goes on rising after the points have stopped at the last rung.
            EXPECT_EQ(counter.Value(), static_cast<int>(i) + 1);
        }
        counter.Reset();
        EXPECT_EQ(counter.Add(1, &ladder, c.multiply, c.add), c.expected.front()) << "a broken streak starts at the bottom";
    }
    SlalomFlagCounter unloaded;
    EXPECT_EQ(unloaded.Add(1, nullptr, 0.0f, 0.0f), 0);
    EXPECT_EQ(unloaded.Value(), 1) << "the streak counts even without a ladder";
}

TEST(SlalomTrackerNotes, ThePassNoteClimbsWithTheStreakAndNeverIndexesBelowTheFirstClip) {
    struct Case {
        const char* name;
        int clips, streak, expected;
    };
    // The index is the streak less one, held at the last clip: streak 5 gives 4, and streak 12
    // with 8 clips gives 7. The result -1 means that no note is to be played, for want of clips or
    // of a streak.
    const Case cases[] = {
        {"first flag, first note", 8, 1, 0},     {"fifth flag, fifth note", 8, 5, 4},
        {"past the top, the top note", 8, 12, 7}, {"no clips at all", 0, 1, -1},
        {"no streak", 8, 0, -1},                  {"a single clip", 1, 3, 0},
        {"a negative streak", 8, -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SlalomTracker::PassClipIndex(c.clips, c.streak), c.expected);
    }
}

TEST(GateDetector, AFlagIsJudgedOnlyWhenTheCourseCarriesItAcrossTheRidersPlane) {
    const Vec3 forward{0, 0, 1};
    const Vec3 rider{0, 0, 0};
    struct Case {
        const char* name;
        bool bSeenBefore;
        float before, now; // the flag's z at the previous and at this step
        int currSign, prevSign;
        bool bPassing, bPassed;
    };
    // The sign is 1 for a flag ahead of the rider or level with him, -1 for one behind and 0 when
    // there is no earlier position to compare with. Passing is a change between 1 and -1 in either
    // direction; passed is only the change from 1 to -1. At z 0 the sign is still 1, so the flag
    // counts one step later.
    const Case cases[] = {
        {"never seen: recorded first", false, 0.0f, 3.0f, 0, 0, false, false},
        {"still ahead", true, 5.0f, 4.0f, 1, 1, false, false},
        {"still behind", true, -1.0f, -2.0f, -1, -1, false, false},
        {"carried past the rider", true, 0.5f, -0.5f, -1, 1, true, true},
        {"arrives at the rider's plane: not yet past", true, 0.5f, 0.0f, 1, 1, false, false},
        {"comes back from behind (a course set back)", true, -0.5f, 0.5f, 1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateDetector detector;
        if (c.bSeenBefore) detector.UpdateGateEntry(7, {1.0f, 0.0f, c.before});
        // 9 is not a possible sign, so a call that left one of the outputs unwritten would fail
        // the checks.
        int curr = 9, prev = 9;
        detector.GetGateEdgeTrigger(7, {1.0f, 0.0f, c.now}, forward, rider, curr, prev);
        EXPECT_EQ(curr, c.currSign);
        EXPECT_EQ(prev, c.prevSign);
        EXPECT_EQ(GateDetector::IsPassingGate(curr, prev), c.bPassing);
        EXPECT_EQ(GateDetector::PassedGate(curr, prev), c.bPassed);
    }
    GateDetector detector;
    detector.UpdateGateEntry(3, {1, 2, 3});
    detector.UpdateGateEntry(3, {4, 5, 6});
    EXPECT_EQ(detector.Count(), 1) << "an entry is set, not added twice";
    EXPECT_FLOAT_EQ(detector.GetGatePos(3).z, 6.0f);
    EXPECT_FLOAT_EQ(detector.GetGatePos(4).x, 0.0f) << "absent: the zero vector";
    detector.Clear();
    EXPECT_FALSE(detector.HasGate(3));
}

TEST(SlalomTrackerSides, EachFlagHasItsSideAndAFlagWithoutOneIsAlwaysMissed) {
    const SlalomTracker tracker;
    struct Case {
        const char* name;
        float riderX, flagX;
        SlalomSide side;
        bool bSuccess;
    };
    // Only x decides the side. A left flag wants the rider at a higher x than the flag, a right
    // flag at a lower one, and the flag's z of 5 plays no part.
    const Case cases[] = {
        {"left flag passed on the high side", 1.0f, 0.0f, SlalomSide::SLALOM_LEFT_FLAG, true},
        {"left flag passed on the low side", -1.0f, 0.0f, SlalomSide::SLALOM_LEFT_FLAG, false},
        {"right flag passed on the low side", -1.0f, 0.0f, SlalomSide::SLALOM_RIGHT_FLAG, true},
        {"right flag passed on the high side", 1.0f, 0.0f, SlalomSide::SLALOM_RIGHT_FLAG, false},
        {"a flag without a side", 1.0f, 0.0f, SlalomSide::SLALOM_NONE_FLAG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tracker.DidPassGateSuccess({c.riderX, 0, 0}, {c.flagX, 0, 5}, c.side), c.bSuccess);
    }
    EXPECT_EQ(tracker.PercentageFlagsPassed(), 0.0f) << "no flag met: no share, and no division by zero";
}

// ---------------------------------------------------------------------------
// In the game scene

class SlalomRide : public FrostrunTest::GameScene {
protected:
    static constexpr float FLAG_X = -2.0f; // left flags are passed on their high side by a rider at x 0
    static constexpr float STEP_Z = 0.5f;  // course units the course moves per physics step

    void SetUp() override {
        Boot();
        // The data arrives over several steps, so this waits for the first completed load. The
        // limit of 600 steps turns a load that never finishes into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
        world = app->gameWorld();
        ASSERT_NE(world, nullptr);
        ASSERT_TRUE(Frostrun::StartRun(*app, 1, 2).bOk);
        app->SetScriptedRide(true); // the course stands still: the test carries the flags
        metrics = app->Metrics();
        rider = world->avatar();
        ASSERT_NE(rider, nullptr);
        riderCollider = rider->gameObject()->GetComponentInChildren<Engine::Collider>(true);
        ASSERT_NE(riderCollider, nullptr);
        hud = app->Screens() ? app->Screens()->HUD() : nullptr;
        ASSERT_NE(hud, nullptr);
    }

    // The container may already hold points, so the tests compare against a reading taken earlier
    // and not against 0.
    int Score() const { return metrics->GetValue<int>(MC::WAYPOINT, "Score"); }
    // Counts from 0: Rung(0) is what the first flag of a streak pays. Reading the loaded ladder
    // lets the tests check sums without repeating its values.
    int Rung(int i) const { return metrics->PointLadders().GetPointScaleValue(Frostrun::ScoreLadder::LADDER_SLALOM, i); }

    // Lays flags of those templates 6 units apart ahead of the rider at x FLAG_X.
    void LayFlags(const std::vector<const char*>& names) {
        // The n-th flag of a call lies at z = 6n, so a carry of 6n + 1 units takes n flags past
        // the rider.
        float z = 6.0f;
        for (const char* name : names) {
            Engine::GameObject* flag = app->ObjectPool()->GetGameObject(name, nullptr);
            ASSERT_NE(flag, nullptr) << name;
            flag->GetTransform().SetPosition({FLAG_X, 0.0f, z});
            // Flags are added to those already listed, so a test that wants to carry only new ones
            // clears the list first.
            flags.push_back(flag);
            z += 6.0f;
        }
    }

    // Carries the laid flags towards and past the rider, one tracking step per move.
    void Carry(float distance, SlalomTracker& tracker, bool bAlive = true) {
        // The rider stays put for the whole carry and the flags come to him. With steps of 0.5 a
        // flag at z 6 reaches his plane on move 12 and is judged on move 13, at z -0.5.
        const Vec3 at = RiderAt();
        for (float moved = 0.0f; moved < distance; moved += STEP_Z) {
            for (Engine::GameObject* flag : flags) {
                Vec3 p = flag->GetTransform().Position();
                flag->GetTransform().SetPosition({p.x, p.y, p.z - STEP_Z});
            }
            // Runs after the flags have moved, so the tracker can compare each new position with
            // the one from the step before. Moving a flag by the whole distance at once would hide
            // its approach.
            tracker.TrackStep(at, bAlive);
        }
    }

    // x and z are fixed at 0 so that the side of a flag depends on FLAG_X alone; only the height
    // is the rider's own.
    Vec3 RiderAt() const { return {0.0f, rider->gameObject()->GetTransform().Position().y, 0.0f}; }

    // Calls the gate's trigger with the rider's collider, so no physics contact has to be
    // arranged. The tracker belongs to the world and goes back to the pool at the end gate, so
    // results after that are read from LastSlalom.
    SlalomTracker& StartGate() {
        Engine::GameObject* gate = app->ObjectPool()->GetGameObject("SlalomGateStart", nullptr);
        EXPECT_NE(gate, nullptr);
        gate->GetComponentInChildren<Frostrun::SlalomStartGate>()->OnTriggerEnter(*riderCollider);
        SlalomTracker* tracker = world->SlalomTrackerInUse();
        EXPECT_NE(tracker, nullptr);
        return *tracker;
    }

    void EndGate() {
        Engine::GameObject* gate = app->ObjectPool()->GetGameObject("SlalomGateEnd", nullptr);
        ASSERT_NE(gate, nullptr);
        gate->GetComponentInChildren<Frostrun::SlalomEndGate>()->OnTriggerEnter(*riderCollider);
    }

    // Keeps the started clips whose names begin with slalom_, in the order they were played, so
    // other sounds of the scene do not disturb the comparison.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const Engine::PlayRecord& r : audio->Headless()->Records())
            if (r.kind == Engine::PlayRecord::Kind::Start && r.clipName.rfind("slalom_", 0) == 0) names.push_back(r.clipName);
        return names;
    }

    // A missing dialog or text gives an empty string, so a test fails on the comparison instead of
    // following a null pointer.
    std::string BubbleScore() const {
        return hud->npcDialog && hud->npcDialog->textScore ? std::string(hud->npcDialog->textScore->Text()) : "";
    }

    Frostrun::GameWorld* world = nullptr;
    Frostrun::GameMetrics* metrics = nullptr;
    Frostrun::Avatar* rider = nullptr;
    Engine::Collider* riderCollider = nullptr;
    Frostrun::uiHUD* hud = nullptr;
    // Plain pointers to objects from the pool. Carry moves exactly the flags listed here.
    std::vector<Engine::GameObject*> flags;
};

TEST_F(SlalomRide, FiveFlagsPassedPayTheLadderAndThePerfectBonusWithARisingNote) {
    SlalomTracker& tracker = StartGate();
    ASSERT_EQ(hud->popupTextNormal->Text(), "slalom start!");
    LayFlags({"SlalomFlagLeft", "SlalomFlagLeft", "SlalomFlagLeft", "SlalomFlagLeft", "SlalomFlagLeft"});
    // Cleared after the start gate, so whatever that played is not taken for a flag's note.
    audio->Headless()->ClearRecords();
    const int before = Score();
    // The fifth flag starts at z 30, so 40 units carry all five past the rider.
    Carry(40.0f, tracker);
    int ladder = 0;
    for (int i = 0; i < 5; ++i) ladder += Rung(i);
    ASSERT_GT(Rung(4), Rung(0)) << "the shipped ladder climbs";
    EXPECT_EQ(Score() - before, ladder);
    EXPECT_EQ(tracker.Streak(), 5);
    EXPECT_EQ(tracker.GatesPassed(), 5);
    EXPECT_EQ(tracker.Missed(), 0);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"slalom_note_1", "slalom_note_2", "slalom_note_3",
                                                         "slalom_note_4", "slalom_note_5"}));
    for (Engine::GameObject* flag : flags)
        EXPECT_TRUE(flag->GetComponent<Engine::Animator>()->IsInState(SlalomTracker::PASSED_STATE));

    const int bonus = world->PerfectSlalomBonus();
    EXPECT_EQ(bonus, 250) << "the shipped game-init value";
    EndGate();
    EXPECT_EQ(Score() - before, ladder + bonus);
    EXPECT_EQ(BubbleScore(), "+250");
    EXPECT_EQ(world->SlalomTrackerInUse(), nullptr) << "the tracker went back to the pool";
    EXPECT_EQ(world->LastSlalom().passed, 5);
    EXPECT_TRUE(world->LastSlalom().bPerfect);
}

TEST_F(SlalomRide, AMissBreaksTheStreakAndLosesTheBonus) {
    SlalomTracker& tracker = StartGate();
    // The flags all stand at x -2 and the rider at x 0, so the right flag in third place is the
    // one miss. The rungs paid are 0 and 1, nothing for the miss, then 0 and 1 again.
    LayFlags({"SlalomFlagLeft", "SlalomFlagLeft", "SlalomFlagRight", "SlalomFlagLeft", "SlalomFlagLeft"});
    audio->Headless()->ClearRecords();
    const int before = Score();
    Carry(40.0f, tracker);
    EXPECT_EQ(Score() - before, 2 * (Rung(0) + Rung(1))) << "the flag after the miss scores the first rung again";
    EXPECT_EQ(tracker.Streak(), 2);
    EXPECT_EQ(tracker.GatesPassed(), 4);
    EXPECT_EQ(tracker.Missed(), 1);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"slalom_note_1", "slalom_note_2", "slalom_miss",
                                                         "slalom_note_1", "slalom_note_2"}));
    EXPECT_TRUE(flags[2]->GetComponent<Engine::Animator>()->IsInState(SlalomTracker::FAIL_STATE));
    EXPECT_EQ(hud->popupTextBad->Text(), "missed a gate!");

    // The four passed flags stay paid after the miss; what the end gate withholds is the bonus
    // alone.
    EndGate();
    EXPECT_EQ(Score() - before, 2 * (Rung(0) + Rung(1))) << "no perfect bonus";
    EXPECT_EQ(hud->popupTextNormal->Text(), "slalom finished");
    EXPECT_FALSE(world->LastSlalom().bPerfect);
    EXPECT_EQ(world->LastSlalom().missed, 1);

    // The pool hands the flags back standing.
    for (Engine::GameObject* flag : flags) app->ObjectPool()->Recycle(flag);
    for (Engine::GameObject* flag : flags)
        EXPECT_TRUE(flag->GetComponent<Engine::Animator>()->IsInState("Idle"));
}

TEST_F(SlalomRide, AFlagIsJudgedOnceAndOnlyAfterItCrossesTheRider) {
    SlalomTracker& tracker = StartGate();
    LayFlags({"SlalomFlagRight"});                        // wrong side for a rider at x 0
    flags[0]->GetTransform().SetPosition({FLAG_X, 0.0f, -3.0f}); // already behind when first seen
    // The first move puts the flag at z -3.5 before the tracker sees it. Its sign is then -1 from
    // the start, so the change from 1 to -1 that triggers judging never comes.
    Carry(10.0f, tracker);
    EXPECT_EQ(tracker.TotalGates(), 0) << "a flag met behind the rider is never judged";

    // Without this Carry would go on moving the first flag along with the new one.
    flags.clear();
    LayFlags({"SlalomFlagLeft"});
    Carry(10.0f, tracker);
    ASSERT_EQ(tracker.GatesPassed(), 1);
    // The same flag carried across again (a course set back) is not judged twice.
    flags[0]->GetTransform().SetPosition({FLAG_X, 0.0f, 3.0f});
    // Lets the tracker see the flag ahead of the rider again, so that the carry below makes a
    // complete crossing. The total then stays at 1 because the flag was already judged, not
    // because no crossing was seen.
    tracker.TrackStep(RiderAt(), true);
    Carry(10.0f, tracker);
    EXPECT_EQ(tracker.TotalGates(), 1);
}

TEST_F(SlalomRide, ADeathEndsTheStreakNotTheSlalom) {
    struct Case {
        const char* name;
        int flagsBefore;
        bool bMissPopup;
    };
    // Losing a streak of two shows the miss popup, while a streak of one ends without it.
    const Case cases[] = {{"a streak of two", 2, true}, {"a streak of one", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlalomTracker& tracker = StartGate();
        flags.clear();
        LayFlags(std::vector<const char*>(static_cast<std::size_t>(c.flagsBefore), "SlalomFlagLeft"));
        // For two flags this is 13 units, which brings the second one from z 12 to z -1, just past
        // the rider.
        Carry(6.0f * c.flagsBefore + 1.0f, tracker);
        ASSERT_EQ(tracker.Streak(), c.flagsBefore);
        // Emptied so that a text left from earlier cannot pass for one shown by the death.
        hud->popupTextBad->SetText("");
        // No flag moves in this step, so the rider being dead is all that can end the streak.
        tracker.TrackStep(RiderAt(), false);
        EXPECT_EQ(tracker.Streak(), 0);
        EXPECT_EQ(hud->popupTextBad->Text() == "missed a gate!", c.bMissPopup);
        EXPECT_EQ(tracker.GameState(), Frostrun::MiniGameState::MINIGAME_PLAYING);
        EXPECT_EQ(tracker.GatesPassed(), c.flagsBefore) << "the counts are kept until the end gate";
        // Takes the tracker away without an end gate, so the next case begins with no slalom in
        // use.
        world->RemoveSlalomTracker();
    }
}

TEST_F(SlalomRide, AStartGateStartsEverythingOverAndAnEmptySlalomIsNoPerfectOne) {
    SlalomTracker& first = StartGate();
    LayFlags({"SlalomFlagRight", "SlalomFlagLeft"}); // a miss, then a pass, and no end gate
    Carry(20.0f, first);
    ASSERT_EQ(first.Missed(), 1);
    // The second start gate gives back the same object, so first now shows the cleared counts as
    // well.
    SlalomTracker& again = StartGate();
    EXPECT_EQ(&again, &first) << "one tracker at a time";
    EXPECT_EQ(again.TotalGates(), 0);
    EXPECT_EQ(again.GatesPassed(), 0);
    EXPECT_EQ(again.Streak(), 0);
    flags.clear();
    LayFlags({"SlalomFlagLeft"});
    Carry(10.0f, again);
    // Read after the flag has been scored, so the difference below is what the end gate pays.
    const int before = Score();
    EndGate();
    EXPECT_EQ(Score() - before, world->PerfectSlalomBonus()) << "the earlier miss does not spoil this slalom";

    // Start and end with no flag between them: no bonus and no division by zero.
    StartGate();
    const int empty = Score();
    EndGate();
    EXPECT_EQ(Score(), empty);
    EXPECT_EQ(hud->popupTextNormal->Text(), "slalom finished");
    // An end gate without a start gate.
    EndGate();
    EXPECT_EQ(Score(), empty);
    // An end gate on its own pays nothing and must not bring a tracker into use.
    EXPECT_EQ(world->SlalomTrackerInUse(), nullptr);
}

} // namespace
