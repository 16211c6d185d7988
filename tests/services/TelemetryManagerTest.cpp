// The telemetry: each event's name and parameters in their order, the durations
// on the game clock, the switch that drops events, and the unfinished level's
// end that only compares with the record.
#include <gtest/gtest.h>

#include "platform/RecordingAnalytics.h"
#include "services/TelemetryManager.h"

namespace {

using Frostrun::TelemetryManager;
using FrostrunTest::RecordingAnalytics;
using Reason = TelemetryManager::LevelExitReason;

// Managers made here send into the one sink and read the clock, score and lives through callbacks
// on the fixture, so a test can change these after creating the manager. The sink is never emptied
// between rows, which is why the loops look at its last event.
class Telemetry : public ::testing::Test {
protected:
    TelemetryManager::Sources Sources() {
        TelemetryManager::Sources s;
        s.gameClock = [this] { return clock; };
        s.currentWorldId = [] { return 1; };
        s.currentLevelId = [] { return 8; };
        s.runScore = [this] { return score; };
        s.runCoins = [] { return 17; };
        s.mainLives = [this] { return lives; };
        s.initLives = [this] { return initLives; };
        // The inner s is the score passed in and hides the Sources object of the same name. One
        // star is given from 1000, a high score must be strictly above the stored best, and the
        // trophy starts at 5000. The callback reads the best without writing it, and counts how
        // often it is asked.
        s.standing = [this](int32_t, int32_t, int32_t s) {
            ++standingAsked;
            return TelemetryManager::LevelStanding{s >= 1000 ? 1 : 0, s > storedBest, s >= 5000};
        };
        return s;
    }
    TelemetryManager Make() {
        // A new manager starts with sending off, so without this line the events would be dropped.
        TelemetryManager t(&sink, Sources());
        t.EnableServerSend = true;
        return t;
    }

    RecordingAnalytics sink;
    double clock = 10.0;
    int32_t score = 0, lives = 0, initLives = 1, storedBest = 0;
    int standingAsked = 0;
};

// An exact half goes to the even neighbour: 62.5 becomes 62, while 63.5 becomes 64. Both halves
// are exact in binary, so adding them to 100.0 or to the clock still leaves a true tie.
TEST_F(Telemetry, DurationsAreWholeSecondsWithHalvesToTheEvenNeighbour) {
    struct Case {
        const char* name;
        double seconds;
        int32_t expected;
    };
    const Case cases[] = {{"62.5", 62.5, 62}, {"63.5", 63.5, 64}, {"0.4", 0.4, 0}, {"61.6", 61.6, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TelemetryManager::WholeSeconds(100.0, 100.0 + c.seconds), c.expected);
        TelemetryManager t = Make();
        t.LogBeginLevelTime();
        // The clock keeps growing across rows, from 10 to 72.5 to 136. Only the difference from
        // the begin time logged just before counts, so the second row still measures 63.5.
        clock += c.seconds;
        t.UserDied(1, 8, 3, 12);
        ASSERT_FALSE(sink.events.empty());
        EXPECT_EQ(RecordingAnalytics::IntParam(sink.events.back(), "playDuration"), c.expected);
    }
}

TEST_F(Telemetry, EachEventCarriesItsParametersInOrder) {
    TelemetryManager t = Make();
    t.LogBeginLevelTime();
    t.RecordLevelStart();
    t.UserDied(1, 8, 3, 12);
    t.LevelEnd(TelemetryManager::EVENT_LEVEL_COMPLETE, 1, 8, 2, 2500, 40, true, false, Reason::LEVEL_FINISH_SUCCESS);
    t.AvatarSelected("0b7e4f52-3f1c-4d2a-9a55-5d7f0c1e2b3a");
    t.RatedGame(true);
    t.AppSuspendedRuntime();
    using Keys = std::vector<std::string>;
    struct Expected {
        const char* name;
        Keys keys;
    };
    // The rows follow the order of the calls above, and the keys are compared as lists, so both a
    // missing parameter and a changed order fail.
    const Expected expected[] = {
        {"LevelStart", {"worldId", "levelId"}},
        {"UserDied", {"worldId", "levelId", "sequenceId", "gridId", "playDuration"}},
        {"LevelComplete",
         {"worldId", "levelId", "numStars", "score", "isHighScore", "hasTrophy", "coins", "LivesUsed", "playDuration",
          "ExitReason"}},
        {"AvatarSelected", {"AvatarGuid"}},
        {"RatedGame", {"RatedGame"}},
        {"AppDuration", {"appDuration"}},
    };
    // This must stop the test on a mismatch, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(sink.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(sink.events[i].name, expected[i].name);
        EXPECT_EQ(RecordingAnalytics::Keys(sink.events[i]), expected[i].keys);
    }
    const auto& complete = sink.events[2];
    // Flags travel as integers, with true sent as 1 and false as 0, and the exit reason goes out
    // as the number of its enum value, which is 0 for success.
    EXPECT_EQ(RecordingAnalytics::IntParam(complete, "score"), 2500);
    EXPECT_EQ(RecordingAnalytics::IntParam(complete, "isHighScore"), 1);
    EXPECT_EQ(RecordingAnalytics::IntParam(complete, "hasTrophy"), 0);
    EXPECT_EQ(RecordingAnalytics::IntParam(complete, "ExitReason"), 0);
    // The avatar's identifier is sent as text, unlike the numeric parameters.
    EXPECT_EQ(std::get<std::string>(sink.events[3].params[0].second), "0b7e4f52-3f1c-4d2a-9a55-5d7f0c1e2b3a");
    EXPECT_EQ(RecordingAnalytics::IntParam(sink.events[4], "RatedGame"), 1);
}

TEST_F(Telemetry, LivesUsedIsTheLevelsLivesMinusTheOnesLeft) {
    struct Case {
        const char* name;
        int32_t initLives, lives, expected;
    };
    // The second row gives 50000000 - 49999998 = 2. The counts come from the two lives callbacks,
    // because this shorter form of LevelEnd takes no values of its own.
    const Case cases[] = {{"endless, none left", 1, 0, 1}, {"a normal level, two lost", 50000000, 49999998, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        initLives = c.initLives;
        lives = c.lives;
        TelemetryManager t = Make();
        t.LevelEnd(TelemetryManager::EVENT_LEVEL_COMPLETE, Reason::LEVEL_FINISH_SUCCESS);
        EXPECT_EQ(RecordingAnalytics::IntParam(sink.events.back(), "LivesUsed"), c.expected);
    }
}

TEST_F(Telemetry, AnUnfinishedLevelIsComparedWithTheRecordNotStored) {
    struct Case {
        const char* name;
        const char* event;
        Reason reason;
        int32_t score, storedBest;
        int expectedHigh, expectedStars;
    };
    // A score of 1500 beats the stored 1200 and earns one star, and 800 does neither. The 6000 of
    // the game over beats an empty record of 0, but the callback still gives it a single star.
    const Case cases[] = {
        {"exit above the record", TelemetryManager::EVENT_LEVEL_EXIT_NOFINISH, Reason::LEVEL_EXIT_BTN, 1500, 1200, 1, 1},
        {"exit below the record", TelemetryManager::EVENT_LEVEL_EXIT_NOFINISH, Reason::LEVEL_EXIT_BTN, 800, 1200, 0, 0},
        {"game over", TelemetryManager::EVENT_LEVEL_GAMEOVER, Reason::LEVEL_GAMEOVER, 6000, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = c.score;
        storedBest = c.storedBest;
        TelemetryManager t = Make();
        t.LevelEnd(c.event, c.reason);
        const auto& e = sink.events.back();
        EXPECT_EQ(e.name, c.event);
        EXPECT_EQ(RecordingAnalytics::IntParam(e, "score"), c.score);
        EXPECT_EQ(RecordingAnalytics::IntParam(e, "coins"), 17);
        EXPECT_EQ(RecordingAnalytics::IntParam(e, "isHighScore"), c.expectedHigh);
        EXPECT_EQ(RecordingAnalytics::IntParam(e, "numStars"), c.expectedStars);
        EXPECT_EQ(RecordingAnalytics::IntParam(e, "ExitReason"), static_cast<int>(c.reason));
        EXPECT_EQ(storedBest, c.storedBest) << "the record is only read";
    }
    // One question for each of the three level ends. Asking again for the stars or the high score
    // separately would raise this count.
    EXPECT_EQ(standingAsked, 3);
}

TEST_F(Telemetry, SwitchedOffOrWithoutAServiceEventsAreDropped) {
    // Built directly and not through Make(), so that the switch keeps its initial state.
    TelemetryManager off(&sink, Sources());
    off.RecordLevelStart();
    off.AppSuspendedRuntime();
    EXPECT_TRUE(sink.events.empty());
    off.EnableServerSend = true;
    off.RecordLevelStart();
    // Exactly one event: the two from before the switch was turned on were dropped, not held back
    // for later sending.
    EXPECT_EQ(sink.events.size(), 1u);

    TelemetryManager none(nullptr, Sources());
    none.EnableServerSend = true;
    none.RecordLevelStart(); // nothing to send to, nothing breaks
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(Telemetry, AppDurationGrowsFromCreationAndIsNeverReset) {
    // Set before the manager exists, because the creation time is the start of the application's
    // duration.
    clock = 5.0;
    TelemetryManager t = Make();
    clock = 35.0;
    t.AppSuspendedRuntime();
    t.LogBeginLevelTime(); // a run start does not touch the application's clock
    clock = 95.0;
    t.AppSuspendedRuntime();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(RecordingAnalytics::IntParam(sink.events[0], "appDuration"), 30);
    // 95 - 5 = 90, counted from creation. Counting from the previous suspension would give 60.
    EXPECT_EQ(RecordingAnalytics::IntParam(sink.events[1], "appDuration"), 90);
}

} // namespace
