// The game service and the telemetry through the real binary, as a player meets
// them: the tutorial's events in the order they happened, achievements and an
// endless score that survive relaunches and show on the board, a damaged
// service file that hides the board, the options' switch kept across launches,
// and an unfinished level that reports without storing a high score.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

// Launches the game one or more times on a data folder, then reads back the files it left there.
// Launch writes the script, runs it to the end and returns the output; Events and Read look at the
// telemetry and service files afterwards, and Find turns the event list into positions that can be
// compared for order. Launches in a test that use the same name share their data, which is how a
// relaunch is played. The folder belongs to the fixture, so each test starts with an empty one.
class ServicesBinary : public ::testing::Test {
protected:
    // One launch on the data folder `name` with the script text.
    RunResult Launch(const std::string& name, const std::string& script, const std::string& flags = "") {
        // Static, so the number keeps rising across launches and no script overwrites an earlier
        // one.
        static int scripts = 0;
        const std::string file = "script" + std::to_string(++scripts) + ".txt";
        folder.WriteRaw(file, script);
        RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless --language en --data-dir " +
                                                 Quote(folder / name) + " --script " + Quote(folder / file) +
                                                 " --fixed-dt 0.0166667 " + flags + " 2>&1");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(run.status, 0) << run.output;
        return run;
    }
    // A file that cannot be opened reads as an empty string, so Events then returns an empty list.
    std::string Read(const std::string& path) {
        std::ifstream in(folder / path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<Engine::Json> Events(const std::string& name) {
        std::vector<Engine::Json> events;
        std::istringstream lines(Read(name + "/telemetry/events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            // With exceptions turned off, a malformed line parses to a discarded value that is not
            // an object. It fails the test and is skipped, and the lines after it are still read.
            Engine::Json event = Engine::Json::parse(line, nullptr, false);
            EXPECT_TRUE(event.is_object()) << line;
            if (event.is_object()) events.push_back(std::move(event));
        }
        return events;
    }
    // The index of the first event named `event` at or after `from`; -1 when none.
    static int Find(const std::vector<Engine::Json>& events, const std::string& event, int from = 0) {
        for (int i = from; i < static_cast<int>(events.size()); ++i)
            if (events[i]["event"] == event) return i;
        return -1;
    }

    FrostrunTest::TempFolder folder;
};

TEST_F(ServicesBinary, ATutorialRunWritesItsEventsInTheOrderTheyHappened) {
    Launch("player", "wait-state LevelComplete 300\nsuspend\nresume\nexpect event LevelComplete\nquit\n",
           "--play 1:1 --autopilot");
    const std::vector<Engine::Json> events = Events("player");
    const int start = Find(events, "LevelStart");
    const int complete = Find(events, "LevelComplete");
    // Suspend and resume each write an AppDuration, so the second search starts one past the first
    // hit. Should an earlier search give -1, the next would start at 0; the chain of ASSERT lines
    // stops the test before such an index is used.
    const int suspended = Find(events, "AppDuration", complete + 1);
    const int resumed = Find(events, "AppDuration", suspended + 1);
    ASSERT_GE(start, 0);
    ASSERT_GT(complete, start);
    ASSERT_GT(suspended, complete);
    ASSERT_GT(resumed, suspended);
    EXPECT_EQ(Find(events, "LevelStart", start + 1), -1) << "one run started";
    const int chosen = Find(events, "AvatarSelected");
    ASSERT_GE(chosen, 0);
    EXPECT_LT(chosen, start) << "the rider is chosen before the run starts";
    EXPECT_TRUE(events[chosen]["params"]["AvatarGuid"].is_string());
    for (int i = start + 1; i < complete; ++i) EXPECT_EQ(events[i]["event"], "UserDied") << "only deaths between";

    // The text comparison depends on Engine::Json keeping keys in the order they were written;
    // sorted keys would put levelId first. The list of keys below depends on it too.
    EXPECT_EQ(events[start]["params"].dump(), R"({"worldId":1,"levelId":1})");
    const Engine::Json& done = events[complete]["params"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : done.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"worldId", "levelId", "numStars", "score", "isHighScore", "hasTrophy",
                                              "coins", "LivesUsed", "playDuration", "ExitReason"}));
    EXPECT_EQ(done["ExitReason"], 0);
    EXPECT_EQ(done["isHighScore"], 1) << "a first completion is a new best";
    EXPECT_GT(done["playDuration"].get<int>(), 5);
    // Greater or equal, since the two events may fall within the same unit of time.
    EXPECT_GE(events[resumed]["params"]["appDuration"], events[suspended]["params"]["appDuration"]);
    const std::regex timestamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const Engine::Json& e : events) EXPECT_TRUE(std::regex_match(e["ts"].get<std::string>(), timestamp)) << e.dump();
}

TEST_F(ServicesBinary, AchievementsAndAnEndlessScoreSurviveRelaunchesAndShowOnTheBoard) {
    // The tutorial signs the player in and earns its achievement.
    Launch("player", "wait-state LevelComplete 300\nexpect file services/achievements.json\nquit\n", "--play 1:1 --autopilot");
    Engine::Json achievements = Engine::Json::parse(Read("player/services/achievements.json"));
    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ(achievements["achievements"].size(), 1u) << achievements.dump();
    EXPECT_EQ(achievements["achievements"][0]["id"], "frostrun_tutorial_finished");
    EXPECT_EQ(achievements["achievements"][0]["percent"], 100.0);

    // A second launch rides the first endless level to its end with 6000 points.
    Launch("player",
           "level 1 8\nwait-state Game 10\nwait 3\nset metric WAYPOINT Score 6000\nwait-state LevelComplete 240\n"
           "expect file services/leaderboards.json\nquit\n");
    const Engine::Json boards = Engine::Json::parse(Read("player/services/leaderboards.json"));
    const Engine::Json& endless = boards["leaderboards"]["lb_frostpine_endless"];
    ASSERT_EQ(endless.size(), 1u) << boards.dump();
    // The ride goes on scoring after the script sets 6000, so the final score is not known in
    // advance. It is read from the file, and the percentages and labels below are worked out from
    // it.
    const int64_t best = endless[0].get<int64_t>();
    EXPECT_GE(best, 6000);
    achievements = Engine::Json::parse(Read("player/services/achievements.json"));
    std::map<std::string, double> percent;
    // Keyed by id, so the checks do not depend on the order in the file.
    for (const Engine::Json& a : achievements["achievements"]) percent[a["id"]] = a["percent"].get<double>();
    EXPECT_EQ(percent["frostrun_tutorial_finished"], 100.0);
    // The percentage stops at 100: 6000 points would otherwise be 120 percent of 5000.
    EXPECT_EQ(percent["frostrun_bronze_medal"], 100.0) << "5000 for one star";
    // best / 10000 * 100 is best / 100, so 6000 points give 60 percent; for the trophy, best / 250
    // gives 24.
    EXPECT_NEAR(percent["frostrun_silver_medal"], best / 100.0, 0.01) << "10000 for two";
    EXPECT_NEAR(percent["frostrun_diamond_medal"], best / 250.0, 0.01) << "25000 for the trophy";

    // A third launch shows both on the board from the main menu; the back key closes it.
    auto percentOf = [best](double threshold) { return std::to_string(static_cast<int>(best / threshold * 100.0 + 0.001)); };
    // Digits in groups of three, as the board writes numbers in English.
    std::string grouped = std::to_string(best);
    // Works from the right, so an inserted comma never moves a position still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The index is signed because it goes below zero, as with
    // 6123, where it runs 1, then -2.
    for (int i = static_cast<int>(grouped.size()) - 3; i > 0; i -= 3) grouped.insert(static_cast<size_t>(i), ",");
    std::ostringstream script;
    // The board shows whole percentages, cut rather than rounded: 6123 points of 16250 are 37.68
    // percent and read 37%. The small amount added in percentOf keeps a value that lands just
    // under a whole number from losing a point.
    script << "wait-state MainMenu 10\nframes 30\nexpect active UICanvas/MainMenu/Center/ButtonLeaderboard\n"
           << "tap text leaderboard\nframes 5\nexpect active UICanvas/GameCenterBoard\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Achievement0/Percent 100%\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Achievement1/Percent 100%\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Achievement2/Percent " << percentOf(10000) << "%\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Achievement3/Percent " << percentOf(16250) << "%\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Achievement4/Percent " << percentOf(25000) << "%\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Score0/Name endless pines\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Score0/Value " << grouped << "\n"
           << "expect label UICanvas/GameCenterBoard/Panel/Score1/Value no score yet\n"
           << "back\nframes 5\nexpect state MainMenu\nquit\n";
    RunResult third = Launch("player", script.str());
    EXPECT_NE(third.output.find("Game services: signed in"), std::string::npos) << third.output;
}

TEST_F(ServicesBinary, ADamagedAchievementsFileHidesTheBoardAndIsKept) {
    // A sound file comes first, so the damage is the difference between this launch and the next.
    Launch("player", "wait-state LevelComplete 300\nexpect file services/achievements.json\nquit\n", "--play 1:1 --autopilot");
    folder.WriteRaw("player/services/achievements.json", "{damaged");
    // The play button is checked as active first, which shows that the menu is up and that the
    // missing leaderboard button is not just a menu still to appear.
    RunResult run = Launch("player", "wait-state MainMenu 10\nframes 30\nexpect active UICanvas/MainMenu/Center/ButtonPlay\n"
                                     "expect inactive UICanvas/MainMenu/Center/ButtonLeaderboard\nquit\n");
    EXPECT_NE(run.output.find("Game services: sign-in failed, damaged services/achievements.json"), std::string::npos)
        << run.output;
    // The damaged file stays in place under its own name with its bytes unchanged, unlike an
    // unreadable metrics.bin, which is moved to a .bad name.
    EXPECT_EQ(Read("player/services/achievements.json"), "{damaged");
}

// The switch sits at (605, 630) of the options panel on the 1920x1080 canvas.
TEST_F(ServicesBinary, TheOptionsSwitchTurnsTelemetryOffAcrossLaunches) {
    // Suspend and resume would each write an AppDuration with the switch on, so finding none shows
    // that it took effect within the same launch.
    Launch("player", "wait-state MainMenu 10\ncommand Options\nframes 5\n"
                     "expect label UICanvas/GameOptions/Panel/TelemetryText usage statistics on\n"
                     "tap 605 630\nframes 2\n"
                     "expect label UICanvas/GameOptions/Panel/TelemetryText usage statistics off\n"
                     "expect pref TelemetryEnabled 0\nsuspend\nresume\nexpect noevent AppDuration\nquit\n");
    // The absence is checked before the options are opened, so it rests on the stored setting
    // alone. The same tap then turns the switch back on, and one suspend is enough to write the
    // event.
    Launch("player", "wait-state MainMenu 10\nsuspend\nresume\nexpect noevent AppDuration\ncommand Options\nframes 5\n"
                     "expect label UICanvas/GameOptions/Panel/TelemetryText usage statistics off\n"
                     "tap 605 630\nframes 2\nsuspend\nexpect event AppDuration\nquit\n");
}

TEST_F(ServicesBinary, LeavingALevelUnfinishedReportsItsScoreButStoresNoHighScore) {
    // Pause and then Back leaves the level for the main menu, and the high score step runs there,
    // after the exit has been handled.
    Launch("player", "level 1 2\nwait-state Game 10\nwait 3\nset metric WAYPOINT Score 777\ncommand Pause\n"
                     "command Back\nwait-state MainMenu 5\nexpect event LevelExitNotFinished\nexpect highscore 1 2 0\nquit\n");
    const std::vector<Engine::Json> events = Events("player");
    const int exit = Find(events, "LevelExitNotFinished");
    ASSERT_GE(exit, 0);
    const Engine::Json& p = events[exit]["params"];
    // Leaving through the pause menu gives 2, where a completed level gives 0.
    EXPECT_EQ(p["ExitReason"], 2);
    EXPECT_EQ(p["worldId"], 1);
    EXPECT_EQ(p["levelId"], 2);
    // At least 777, as the ride can still add points between the set step and the pause.
    EXPECT_GE(p["score"].get<int>(), 777);
    EXPECT_EQ(p["isHighScore"], 1) << "above the empty record, though not stored";
}

} // namespace
