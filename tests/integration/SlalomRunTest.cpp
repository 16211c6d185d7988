// A slalom ridden through the real binary: a rider riding straight down a row
// of five flags set to one side of the line. All passed pays the ladder and the
// perfect bonus; one flag on the wrong side breaks the streak and the bonus.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

Engine::Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str());
    EXPECT_TRUE(parsed.value.has_value()) << path << ": " << parsed.error;
    return parsed.value ? *parsed.value : Engine::Json::object();
}

// The shipped slalom ladder's first n rungs, summed.
int LadderSum(int n) {
    const Engine::Json ladders = ReadJson(std::string(FROSTRUN_ASSET_DIR) + "/data/pointladders.json");
    for (const Engine::Json& row : ladders) {
        if (row.value("ladderenum", std::string()) != "ladder_slalom") continue;
        int sum = 0, i = 0;
        for (auto it = row.begin(); it != row.end() && i < n; ++it)
            if (it.value().is_number()) {
                sum += static_cast<int>(it.value().get<float>());
                ++i;
            }
        return sum;
    }
    ADD_FAILURE() << "no slalom ladder shipped";
    return -1;
}

int PerfectBonus() {
    const Engine::Json init = ReadJson(std::string(FROSTRUN_ASSET_DIR) + "/data/gameinit.json");
    for (const Engine::Json& row : init)
        if (row.value("key", std::string()) == "PerfectSlalomBonus") return static_cast<int>(row["value"].get<float>());
    return 100;
}

class SlalomRun : public FrostrunTest::HeadlessRun {
protected:
    // Rides the test level to past its end gate; the dumps from inside the slalom and after it.
    void Ride(const char* levelFile, Engine::Json& during, Engine::Json& after) {
        const std::string level = std::string(FROSTRUN_TEST_DATA) + "/levels/" + levelFile;
        const std::string script = "level 1 2 " + level +
                                   "\nwait-state Game 10\nwait 5.6\ndump run during.json\nwait 3\n"
                                   "dump run after.json\nquit\n";
        RunResult r = Run(script, "--fixed-dt 0.0166667 --seed 3");
        ASSERT_EQ(r.status, 0) << r.output;
        during = ReadJson(folder / "data/during.json");
        after = ReadJson(folder / "data/after.json");
        ASSERT_TRUE(after.contains("slalom")) << r.output;
        ASSERT_EQ(after["rider"]["flags"], Engine::Json::array({"ALIVE"})) << "the rider rode through unharmed";
    }
};

TEST_F(SlalomRun, FiveFlagsPassedPayTheLadderSumAndThePerfectBonus) {
    Engine::Json during, after;
    Ride("slalom_five_flags.json", during, after);
    EXPECT_TRUE(during["slalom"]["active"].get<bool>()) << "dumped between the gates: " << Engine::JsonReader::Dump(during);
    EXPECT_FALSE(after["slalom"]["active"].get<bool>());
    EXPECT_EQ(after["slalom"]["passed"].get<int>(), 5);
    EXPECT_EQ(after["slalom"]["missed"].get<int>(), 0);
    EXPECT_EQ(after["slalom"]["streak"].get<int>(), 5);
    EXPECT_TRUE(after["slalom"]["perfect"].get<bool>());
    EXPECT_EQ(after["score"].get<int>(), LadderSum(5) + PerfectBonus());
}

TEST_F(SlalomRun, OneFlagOnTheWrongSideBreaksTheStreakAndLosesTheBonus) {
    Engine::Json during, after;
    Ride("slalom_one_miss.json", during, after);
    EXPECT_EQ(after["slalom"]["passed"].get<int>(), 4);
    EXPECT_EQ(after["slalom"]["missed"].get<int>(), 1);
    EXPECT_EQ(after["slalom"]["streak"].get<int>(), 2) << "the streak started again after the miss";
    EXPECT_FALSE(after["slalom"]["perfect"].get<bool>());
    EXPECT_EQ(after["score"].get<int>(), 2 * LadderSum(2));
}

} // namespace
