// Tricks through the real binary, as a player does them: two spins from the
// trick buttons in one long jump earn the spin ladder's points and, landed
// cleanly, the named combination's; landed mid-spin, nothing for the combination. A tap in the
// air spins a random trick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

class TricksThroughTheBinary : public ::testing::Test {
protected:
    // Runs the script in its own data folder and reads back the named dumps.
    bool Ride(const std::string& name, const std::string& script, std::string* output = nullptr) {
        mData = folder / name;
        folder.WriteRaw(name + ".txt", script);
        RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless --fixed-dt 0.0166667 --seed 3" +
                                                 " --data-dir " + Quote(mData) + " --script " +
                                                 Quote(folder / (name + ".txt")) + " 2>&1");
        if (output) *output = run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        return run.status == 0;
    }
    Engine::Json Dump(const std::string& file) const {
        std::ifstream in(mData + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str());
        EXPECT_TRUE(parsed.value.has_value()) << "no dump " << file;
        return parsed.value ? *parsed.value : Engine::Json::object();
    }

    FrostrunTest::TempFolder folder;
    std::string mData;
};

// In this level's view Trick Right then Trick Left spin RIGHT then LEFT: the shipped
// "trick_reverse_switchback" (300); the shipped spin ladder pays 100 and 150 for the first two spins.
TEST_F(TricksThroughTheBinary, TwoSpinsInOneJumpScoreTheLadderAndTheCombinationOnlyWhenLandedCleanly) {
    struct Case {
        const char* name;
        const char* jumpDuration; // seconds
        bool bClean;
        int spinPoints;           // earned in the air
        int comboPoints;
    };
    const Case cases[] = {
        {"a long jump lands both spins", "2.5", true, 250, 300},
        // Down after 1 s, while the second spin (from 0.75 s, 0.7 s long) is still turning.
        {"a short jump lands mid-spin", "1.0", false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string("level 1 2\nwait-state Game 10\ntuning set Jump Duration ") +
                                   c.jumpDuration +
                                   "\nwait 3.5\ndump run before.json\n"
                                   "press Trick Right\nframes 1\nrelease Trick Right\nframes 44\n"
                                   "press Trick Left\nframes 1\nrelease Trick Left\ndump run mid.json\n"
                                   "wait 3\ndump run after.json\nquit\n";
        std::string output;
        if (!Ride(c.name[2] == 'l' ? "long" : "short", script, &output)) continue;
        const Engine::Json before = Dump("before.json");
        const Engine::Json mid = Dump("mid.json");
        const Engine::Json after = Dump("after.json");
        ASSERT_TRUE(before.contains("tricks")) << output;
        EXPECT_EQ(before["tricks"]["count"], 0);

        EXPECT_EQ(mid["tricks"]["sequence"], Engine::Json::array({"RIGHT", "LEFT"})) << mid.dump();
        EXPECT_EQ(mid["tricks"]["spinning"], true);
        EXPECT_EQ(mid["tricks"]["spinPoints"], 100) << "the first spin has finished and scored";

        const Engine::Json& landing = after["tricks"]["lastLanding"];
        EXPECT_EQ(after["run"], "NONE") << "the rider is still riding: " << after.dump();
        EXPECT_EQ(landing["spins"], 2) << after.dump();
        EXPECT_EQ(landing["clean"], c.bClean);
        EXPECT_EQ(landing["scored"], c.bClean);
        EXPECT_EQ(landing["spinPoints"], c.spinPoints);
        EXPECT_EQ(landing["points"], c.comboPoints);
        EXPECT_EQ(landing["name"], c.bClean ? "trick_reverse_switchback" : "");
        EXPECT_EQ(after["tricks"]["count"], 0) << "the landing empties the sequence";
        EXPECT_EQ(after["score"].get<int>() - before["score"].get<int>(), c.spinPoints + c.comboPoints);
    }
}

// Flip, the third rider, brings "boost_trick_add_100": the same two spins pay the combination
// 300 + 100, while the spin ladder is left alone.
TEST_F(TricksThroughTheBinary, ARidersOwnTrickBoostAddsToTheCombination) {
    std::filesystem::create_directories(folder / "flip");
    folder.WriteRaw("flip/prefs.json", "{\"FirstTimeTutorial\": 1}\n");
    std::string script = "set metric MAIN PlayerCoinBank 100000\nframes 30\nscreen show charselect\nframes 30\n";
    for (int i = 0; i < 2; ++i) script += "press dPad Right\nframes 2\nrelease dPad Right\nframes 20\n";
    script += "frames 70\ntap text ¢5,000\nframes 40\ntap text ok\nframes 60\n"
              "level 1 2\nwait-state Game 10\ntuning set Jump Duration 2.5\nwait 3.5\ndump run before.json\n"
              "press Trick Right\nframes 1\nrelease Trick Right\nframes 44\n"
              "press Trick Left\nframes 1\nrelease Trick Left\nwait 3\ndump run after.json\nquit\n";
    std::string output;
    if (!Ride("flip", script, &output)) return;
    const Engine::Json before = Dump("before.json");
    const Engine::Json after = Dump("after.json");
    ASSERT_EQ(after["boosts"]["run"].size(), 1u) << after.dump();
    EXPECT_EQ(after["boosts"]["run"][0]["name"], "boost_trick_add_100");
    const Engine::Json& landing = after["tricks"]["lastLanding"];
    EXPECT_EQ(landing["name"], "trick_reverse_switchback") << after.dump();
    EXPECT_EQ(landing["spinPoints"], 250);
    EXPECT_EQ(landing["points"], 400);
    EXPECT_EQ(after["score"].get<int>() - before["score"].get<int>(), 650);
}

TEST_F(TricksThroughTheBinary, ATapInTheAirSpinsARandomTrickInsteadOfJumpingAgain) {
    const std::string script = "level 1 2\nwait-state Game 10\nwait 3.5\ntuning set Jump Duration 2.5\n"
                               "tap 960 700\nframes 20\ndump run first.json\n"
                               "tap 960 700\nframes 2\ndump run second.json\nquit\n";
    std::string output;
    if (!Ride("tap", script, &output)) return;
    const Engine::Json first = Dump("first.json");
    const Engine::Json second = Dump("second.json");
    EXPECT_EQ(first["rider"]["flags"], Engine::Json::array({"ALIVE", "IN_AIR"})) << "the first tap jumps";
    EXPECT_EQ(first["tricks"]["count"], 0);
    EXPECT_EQ(second["tricks"]["count"], 1) << second.dump();
    EXPECT_EQ(second["tricks"]["spinning"], true);
    ASSERT_EQ(second["tricks"]["sequence"].size(), 1u);
    const std::string spin = second["tricks"]["sequence"][0].get<std::string>();
    EXPECT_TRUE(spin == "LEFT" || spin == "RIGHT" || spin == "UP" || spin == "DOWN") << spin;
    EXPECT_GT(second["rider"]["y"].get<float>(), first["rider"]["y"].get<float>()) << "still the first jump, rising";
}

} // namespace
