// The game's side of the game service: sign-in only after the tutorial, the
// medal rules against the current level's thresholds, which reports go out, and
// a failed sign-in that leaves nothing behind.
#include <gtest/gtest.h>

#include "platform/RecordingGameServices.h"
#include "services/AchievementManager.h"
#include "services/GameCenter.h"

namespace {

using Frostrun::GameCenter;

// Every callback captures the fixture itself and reads its fields when called, so a test can
// change score or thresholds and the next call sees the new value. The center is declared last
// because it is built from the address of the service and from Sources(), and it is destroyed
// before both. Init is left to each test, since several must prepare the service before the
// sign-in happens.
class SignedInGameCenter : public ::testing::Test {
protected:
    GameCenter::Sources Sources() {
        GameCenter::Sources s;
        s.tutorialCompleted = [this] { return bTutorialDone; };
        s.currentLevelThresholds = [this] { return thresholds; };
        s.runScore = [this] { return score; };
        s.currentLevelEndless = [this] { return bEndless; };
        // Only world 1, level 8 has a board. Any other pair gives an empty string, which stands
        // for a level without one.
        s.leaderboardOf = [](int32_t world, int32_t level) {
            return world == 1 && level == 8 ? std::string("lb_frostpine_endless") : std::string();
        };
        return s;
    }

    FrostrunTest::RecordingGameServices service;
    bool bTutorialDone = true;
    bool bEndless = true;
    int32_t score = 0;
    std::optional<GameCenter::LevelThresholds> thresholds = GameCenter::LevelThresholds{{1000, 2000, 3000}, 5000};
    GameCenter center{&service, Sources()};
};

// Each medal is the score as a percentage of its own threshold, capped at 100. A score of 2500 is
// past 1000 and 2000, gives 83.33 against gold's 3000 and 50 against the trophy's 5000.
TEST_F(SignedInGameCenter, MedalsReportTheScoreAgainstTheLevelsThresholds) {
    struct Case {
        const char* name;
        int32_t score;
        double bronze, silver, gold, diamond;
    };
    const Case cases[] = {
        {"2500 of 1000/2000/3000/5000", 2500, 100.0, 100.0, 2500.0 / 3000.0 * 100.0, 50.0},
        {"a score of 0", 0, 0.0, 0.0, 0.0, 0.0},
        {"past the trophy", 9000, 100.0, 100.0, 100.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A service and a center of its own for each row: a completed achievement is not sent a
        // second time, so medals finished by the 2500 row must not carry over into the next rows.
        FrostrunTest::RecordingGameServices fresh;
        GameCenter gc{&fresh, Sources()};
        score = c.score;
        gc.Init();
        ASSERT_NE(gc.AchievementMan(), nullptr);
        for (const char* id : {GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL, GameCenter::ACHIEVEMENT_ID_SILVER_MEDAL,
                               GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL, GameCenter::ACHIEVEMENT_ID_DIAMOND_MEDAL})
            gc.ReportAchievementStatus(id);
        EXPECT_NEAR(fresh.reported[GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL], c.bronze, 0.01);
        EXPECT_NEAR(fresh.reported[GameCenter::ACHIEVEMENT_ID_SILVER_MEDAL], c.silver, 0.01);
        EXPECT_NEAR(fresh.reported[GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL], c.gold, 0.01);
        EXPECT_NEAR(fresh.reported[GameCenter::ACHIEVEMENT_ID_DIAMOND_MEDAL], c.diamond, 0.01);
    }
}

// The percentage can be asked for without Init, as nothing here signs in. No thresholds at all, or
// a threshold of 0, gives 0 percent although the score is 4000. The zero affects only its own
// medal: the second threshold still works, and 4000 of 2000 is capped at 100.
TEST_F(SignedInGameCenter, MedalsWithoutALevelOrThresholdReportNothingReached) {
    score = 4000;
    thresholds = std::nullopt;
    EXPECT_EQ(center.GetScorePercentForMedal(GameCenter::ScoreLevel::SCORE_LEVEL_1), 0.0f);
    thresholds = GameCenter::LevelThresholds{{0, 2000, 3000}, 0};
    EXPECT_EQ(center.GetScorePercentForMedal(GameCenter::ScoreLevel::SCORE_LEVEL_1), 0.0f);
    EXPECT_EQ(center.GetScorePercentForMedal(GameCenter::ScoreLevel::SCORE_LEVEL_TROPHY), 0.0f);
    EXPECT_EQ(center.GetScorePercentForMedal(GameCenter::ScoreLevel::SCORE_LEVEL_2), 100.0f);
}

TEST_F(SignedInGameCenter, NoSignInIsTriedBeforeTheTutorialIsCompleted) {
    bTutorialDone = false;
    center.Init();
    EXPECT_TRUE(service.bDebugLogging);
    EXPECT_TRUE(service.calls.empty());
    EXPECT_EQ(center.AchievementMan(), nullptr);
    // World 1, level 8 is endless and has a board, so the missing sign-in is what stops this
    // report.
    center.ReportHighScore(1, 8, 1234);
    EXPECT_TRUE(service.calls.empty());

    // The first completion signs in, and the tutorial achievement goes out complete.
    bTutorialDone = true;
    // The sign-in finishes inside this call with the recording service, which is why the manager
    // can be checked on the next line.
    center.AuthenticateUser();
    ASSERT_NE(center.AchievementMan(), nullptr);
    center.ReportAchievementStatus(GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED);
    // The whole list is compared, so an additional sign-in or a report sent before it would fail
    // here as well.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"signin", std::string("progress ") +
                                                                     GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED}));
    EXPECT_EQ(service.reported[GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED], 100.0);
    EXPECT_TRUE(center.AchievementMan()->IsCompletedForAchievement(GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED));
}

TEST_F(SignedInGameCenter, AFailedSignInLeavesNoManagerAndReportsNothing) {
    // This has to be set before Init, which makes the sign-in attempt.
    service.bSignInSucceeds = false;
    score = 2500;
    center.Init();
    EXPECT_EQ(center.AchievementMan(), nullptr);
    EXPECT_FALSE(center.IsSignedIn());
    center.ReportAchievementStatus(GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL);
    center.ReportHighScore(1, 8, 2500);
    center.ResetAchievements();
    // The attempt itself is recorded. The three calls after it add nothing, even though the medal
    // and the board would otherwise qualify.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"signin"}));
}

TEST_F(SignedInGameCenter, HighScoresGoToTheEndlessLevelsBoardOnly) {
    center.Init();
    struct Case {
        const char* name;
        bool bEndless;
        int32_t world, level;
        bool bReported;
    };
    // The first and last rows share world and level, so only the endless flag decides between
    // them. The middle row is endless but gets an empty board name.
    const Case cases[] = {{"endless with a board", true, 1, 8, true},
                          {"endless without a board", true, 2, 9, false},
                          {"a normal level", false, 1, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the sign-in entry left by Init and the score sent by an earlier row, so the size
        // counts this row alone.
        service.calls.clear();
        bEndless = c.bEndless;
        center.ReportHighScore(c.world, c.level, 4321);
        EXPECT_EQ(service.calls.size(), c.bReported ? 1u : 0u);
        if (c.bReported) {
            EXPECT_EQ(service.calls[0], "score lb_frostpine_endless 4321");
        }
    }
}

TEST_F(SignedInGameCenter, ACompletedAchievementIsNotReportedAgain) {
    // The finished record is placed at the service before Init, because the manager takes over the
    // service's records while signing in.
    service.records[GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL] = {GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL, 100.0, true};
    center.Init();
    // A score of 10 would be 1 percent of bronze's 1000. The stored completion wins over that
    // lower figure, and nothing is sent.
    score = 10;
    service.calls.clear();
    center.ReportAchievementStatus(GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL);
    center.ReportAchievementStatus("not_an_achievement");
    EXPECT_TRUE(service.calls.empty());
    // A partial one goes out, and its record is made on the way.
    center.ReportAchievementStatus(GameCenter::ACHIEVEMENT_ID_SILVER_MEDAL);
    EXPECT_EQ(service.calls.size(), 1u);
    // 10 of 2000 is 0.5 percent; the known value is a percentage, not a fraction of 1.
    EXPECT_NEAR(center.AchievementMan()->KnownPercentForAchievement(GameCenter::ACHIEVEMENT_ID_SILVER_MEDAL), 0.5f, 0.001f);
}

TEST_F(SignedInGameCenter, ResettingForgetsTheRecordsHereAndAtTheService) {
    service.records[GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL] = {GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL, 100.0, true};
    center.Init();
    // Proves that the record arrived from the service. Without this, the false after the reset
    // would show nothing.
    ASSERT_TRUE(center.AchievementMan()->IsCompletedForAchievement(GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL));
    center.ResetAchievements();
    EXPECT_TRUE(service.records.empty());
    EXPECT_FALSE(center.AchievementMan()->IsCompletedForAchievement(GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL));
}

} // namespace
