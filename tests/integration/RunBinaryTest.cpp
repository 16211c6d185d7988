// A run through the real binary, as a player or a designer drives it: the same
// script gives the same run, the ride is the same at any frame rate, and the
// autopilot finishes the tutorial and the main level keeping what it earned.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

class RunBinary : public ::testing::Test {
protected:
    // One run in its own data folder (name), returning what `dump run` wrote to run.json.
    Engine::Json Ride(const std::string& name, const std::string& script, const std::string& flags,
                      RunResult* result = nullptr) {
        const std::string data = folder / name;
        folder.WriteRaw(name + ".txt", script);
        RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless --data-dir " + Quote(data) +
                                                 " --script " + Quote(folder / (name + ".txt")) + " " + flags + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        if (result) *result = run;
        std::ifstream in(data + "/run.json");
        std::stringstream text;
        text << in.rdbuf();
        Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str());
        EXPECT_TRUE(parsed.value.has_value()) << "no run dump: " << run.output;
        return parsed.value ? *parsed.value : Engine::Json::object();
    }

    FrostrunTest::TempFolder folder;
};

TEST_F(RunBinary, TheSameScriptSeedAndStepGiveTheSameRun) {
    // The course starts after the 3-2-1-go countdown (2.8 s).
    const std::string script = "level 1 2\nwait-state Game 10\nwait 3\naxis 0.15\nwait 1.5\naxis -0.15\npress Jump\nframes 2\n"
                               "release Jump\nwait 1.5\naxis 0\nwait 2\ndump run run.json\nquit\n";
    const Engine::Json first = Ride("first", script, "--fixed-dt 0.0166667 --seed 7");
    const Engine::Json second = Ride("second", script, "--fixed-dt 0.0166667 --seed 7");
    EXPECT_EQ(Engine::JsonReader::Dump(first), Engine::JsonReader::Dump(second));
    EXPECT_GT(first["distance"].get<float>(), 50.0f) << "the rider really rode";
    EXPECT_NE(first["rider"]["x"].get<float>(), 0.0f) << "and steered";
}

TEST_F(RunBinary, AWholeLevelRiddenByTheAutopilotRepeatsUnderTheSameSeed) {
    // Level 1-2 has question-mark pickups and random hazards: every draw must follow the seed.
    const std::string script = "wait-state LevelComplete 600\ndump run run.json\nquit\n";
    const std::string flags = "--fixed-dt 0.0166667 --seed 5 --play 1:2 --autopilot";
    const Engine::Json first = Ride("first", script, flags);
    const Engine::Json second = Ride("second", script, flags);
    EXPECT_EQ(Engine::JsonReader::Dump(first), Engine::JsonReader::Dump(second));
    EXPECT_GT(first["score"].get<int>(), 0) << "the level was ridden and scored";
}

TEST_F(RunBinary, AHeldSteeringRidesTheSameDistanceAtThirtyAndOneHundredTwentyFramesPerSecond) {
    // Frames, not seconds, so both runs last exactly the same game time (5 s).
    auto script = [](int fps) {
        // The course starts after the 3-2-1-go countdown (2.8 s).
        return "level 1 2\nwait-state Game 10\nframes " + std::to_string(fps * 3) + "\naxis 0.15\nframes " +
               std::to_string(fps * 3 / 2) +
               "\naxis -0.15\nframes " + std::to_string(fps * 3 / 2) + "\naxis 0\nframes " + std::to_string(fps * 2) +
               "\ndump run run.json\nquit\n";
    };
    const Engine::Json slow = Ride("slow", script(30), "--fixed-dt " + std::to_string(1.0 / 30.0));
    const Engine::Json fast = Ride("fast", script(120), "--fixed-dt " + std::to_string(1.0 / 120.0));
    // A crash would restart the attempt and hide a difference in the ride.
    EXPECT_EQ(slow["lives"], fast["lives"]);
    EXPECT_EQ(slow["lives"].get<int>(), 50000000);
    const float a = slow["distance"].get<float>(), b = fast["distance"].get<float>();
    ASSERT_GT(a, 40.0f);
    EXPECT_NEAR(slow["rider"]["x"].get<float>(), fast["rider"]["x"].get<float>(), 0.5f);
    EXPECT_NEAR(a, b, 0.01f * b) << "30 fps rode " << a << ", 120 fps rode " << b;
}

TEST_F(RunBinary, TheAutopilotFinishesTheTutorialAndTheMainLevelAndTheBankSurvivesARelaunch) {
    RunResult first;
    const Engine::Json run = Ride("player",
                                  "wait-state LevelComplete 300\nwait-state Game 30\nwait-state LevelComplete 600\n"
                                  "expect file metrics.bin\nexpect pref FirstTimeTutorial 1\ndump run run.json\nquit\n",
                                  "--fixed-dt 0.0166667 --play 1:1 --autopilot", &first);
    // Each level completes once, and its coins are banked once.
    const std::regex completed(R"(Level complete: world 1 level (\d), score (\d+), coins (\d+))");
    int levels = 0, coins = 0, mainScore = -1;
    for (std::sregex_iterator it(first.output.begin(), first.output.end(), completed), end; it != end; ++it) {
        ++levels;
        coins += std::stoi((*it)[3]);
        if ((*it)[1] == "2") mainScore = std::stoi((*it)[2]);
    }
    EXPECT_EQ(levels, 2) << first.output;
    ASSERT_GE(mainScore, 0) << first.output;
    EXPECT_GT(coins, 0);
    EXPECT_EQ(run["bank"].get<int>(), coins);
    EXPECT_EQ(run["run"], "LEVELPASS_STATE");

    // A new launch on the same data folder keeps the bank and the high score.
    const std::string again = "expect metric MAIN PlayerCoinBank " + std::to_string(coins) + "\nexpect highscore 1 2 " +
                              std::to_string(mainScore) + "\nquit\n";
    folder.WriteRaw("again.txt", again);
    RunResult second = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless --data-dir " +
                                                Quote(folder / "player") + " --script " + Quote(folder / "again.txt") +
                                                " 2>&1");
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST_F(RunBinary, PlayNeedsAWorldAndALevel) {
    struct Case { const char* name; const char* flag; };
    const Case cases[] = {{"no colon", "--play 12"}, {"a zero level", "--play 1:0"}, {"words", "--play one:two"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless " + c.flag + " 2>&1");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("--play needs WORLD:LEVEL"), std::string::npos) << run.output;
    }
}

} // namespace

TEST_F(RunBinary, StatsCountTheRidingFramesApartFromTheMenusAndTheLevelEnd) {
    // Level 1-2 to its end: the countdown, the ride, the finish line, the level-complete screen.
    const std::string stats = folder / "stats.json";
    const Engine::Json run = Ride("stats", "wait-state LevelComplete 600\ndump run run.json\nwait 2\nquit\n",
                                  "--fixed-dt 0.0166667 --seed 5 --play 1:2 --autopilot --stats " + Quote(stats));
    EXPECT_GT(run["score"].get<int>(), 0) << "the level was ridden";
    std::ifstream in(stats);
    std::stringstream text;
    text << in.rdbuf();
    const Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str());
    ASSERT_TRUE(parsed.value.has_value()) << text.str();
    const Engine::Json& s = *parsed.value;
    const int64_t frames = Engine::JsonReader::GetInt(s, "frames", -1);
    const int64_t riding = Engine::JsonReader::GetInt(s, "riding_frames", -1);
    const int64_t ridingAllocations = Engine::JsonReader::GetInt(s, "riding_allocations", -1);
    const float perRidingFrame = Engine::JsonReader::GetFloat(s, "allocations_per_riding_frame", -1.0f);
    // The ride is most of the run; the menus, the first second, and the two seconds
    // of the level-complete screen are left out.
    EXPECT_GT(riding, frames / 2);
    EXPECT_LT(riding, frames - 120 - 60);
    ASSERT_GE(ridingAllocations, 0);
    EXPECT_NEAR(perRidingFrame, static_cast<double>(ridingAllocations) / static_cast<double>(riding), 1e-6);
    // Riding allocates far less than a frame in two: the confetti, its tweens and the
    // pickups' and debris' routines take what was made at load.
    EXPECT_LT(perRidingFrame, 0.1f) << text.str();
    // The seeded ride is the same every time: Bullet's scratch, the landings, the jumps,
    // the held steering and the pickups' removals all take room made at load, and only a
    // couple of coins taken together still find no waiting frame.
    EXPECT_LE(ridingAllocations, 4) << text.str();
}
