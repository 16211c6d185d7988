// Status effects through the real binary, ridden as a player would: a magnet
// over a row of coins, a shield against a rock and a pit, effect timers at two
// frame rates, and boosts from the spinner and from the character.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

struct Placed {
    const char* object;
    int x, y; // grid cell: column 15 is the middle of the course; the rider starts level with row 10
};

class EffectRun : public ::testing::Test {
protected:
    // A level file of one chunk holding the objects, then a quiet stretch and the finish.
    std::string Level(const std::string& name, const std::vector<Placed>& objects) {
        Engine::Json grid = Engine::Json::array();
        for (const Placed& p : objects) grid.push_back({{"object", p.object}, {"x", p.x}, {"y", p.y}});
        Engine::Json course = Engine::Json::array();
        course.push_back({{"metadata", {{"name", "fx"}, {"stageobj", "StageChunk"}, {"sequence", 0}, {"randomplacement", false}}},
                          {"grid", grid}});
        course.push_back({{"metadata", {{"name", "fx_end"}, {"stageobj", "StageChunk"}, {"sequence", 1}, {"randomplacement", false}}},
                          {"grid", Engine::Json::array({{{"object", "FinishGate"}, {"x", 15}, {"y", 190}}})}});
        folder.WriteRaw(name + ".json", Engine::JsonReader::Dump(course));
        return folder / (name + ".json");
    }

    // One run in its own data folder; what `dump run` wrote to each FILE named in dumps.
    std::vector<Engine::Json> Ride(const std::string& name, const std::string& script, const std::vector<std::string>& dumps,
                                   const std::string& flags = "--fixed-dt 0.0166667", RunResult* result = nullptr) {
        const std::string data = folder / name;
        folder.WriteRaw(name + ".txt", script);
        RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless --data-dir " + Quote(data) +
                                                 " --script " + Quote(folder / (name + ".txt")) + " " + flags + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        if (result) *result = run;
        std::vector<Engine::Json> out;
        for (const std::string& dump : dumps) {
            std::ifstream in(data + "/" + dump);
            std::stringstream text;
            text << in.rdbuf();
            Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str());
            EXPECT_TRUE(parsed.value.has_value()) << "no dump " << dump << ": " << run.output;
            out.push_back(parsed.value ? *parsed.value : Engine::Json::object());
        }
        return out;
    }

    // A data folder of a player past the tutorial, so Play leads to the character screen.
    void PastTheTutorial(const std::string& name) {
        std::filesystem::create_directories(folder / name);
        folder.WriteRaw(name + "/prefs.json", "{\"FirstTimeTutorial\": 1}\n");
    }

    // Ten coins on the rider's path, then the finish.
    std::string CoinLine(const std::string& name) {
        std::vector<Placed> objects;
        for (int i = 0; i < 10; ++i) objects.push_back({"Coin", 15, 20 + 3 * i});
        Engine::Json grid = Engine::Json::array();
        for (const Placed& p : objects) grid.push_back({{"object", p.object}, {"x", p.x}, {"y", p.y}});
        Engine::Json course = Engine::Json::array();
        course.push_back({{"metadata", {{"name", "coins"}, {"stageobj", "StageChunk"}, {"sequence", 0}, {"randomplacement", false}}},
                          {"grid", grid}});
        course.push_back({{"metadata", {{"name", "coins_end"}, {"stageobj", "StageChunk"}, {"sequence", 1}, {"randomplacement", false}}},
                          {"grid", Engine::Json::array({{{"object", "FinishGate"}, {"x", 15}, {"y", 70}}})}});
        folder.WriteRaw(name + ".json", Engine::JsonReader::Dump(course));
        return folder / (name + ".json");
    }

    // Two runs of the coin line to the finish, each dumped as it starts and at the finish.
    // firstChecks: steps run in the first run's fifth second.
    std::string TwoRuns(const std::string& level, const std::string& firstChecks = "") {
        std::string script;
        for (const char* run : {"first", "second"})
            script += "level 1 2 " + level + "\nwait-state Game 10\nwait 4\ndump run " + run + "_start.json\n" +
                      (std::string(run) == "first" ? firstChecks : "") + "wait-state LevelComplete 60\ndump run " + run +
                      "_end.json\n";
        return script + "quit\n";
    }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    FrostrunTest::TempFolder folder;
};

// Ten coins in a line well to the side of the rider's straight path.
std::vector<Placed> CoinRow(std::vector<Placed> before) {
    for (int i = 0; i < 10; ++i) before.push_back({"Coin", 25, 40 + 2 * i});
    return before;
}

} // namespace

TEST_F(EffectRun, AMagnetOverARowOfCoinsCollectsTheWholeRowOnce) {
    const std::string ride = "wait-state Game 10\nwait 2.8\nwait 1.2\nexpect effect COINMAGNET active\nwait 8\n"
                             "expect effect COINMAGNET inactive\ndump run run.json\nquit\n";
    const Engine::Json without = Ride("plain", "level 1 2 " + Level("plain", CoinRow({})) + "\nwait-state Game 10\nwait 12\n"
                                      "dump run run.json\nquit\n", {"run.json"})[0];
    EXPECT_EQ(without["coins"].get<int>(), 0) << "the row lies out of the rider's reach";
    EXPECT_EQ(without["rider"]["flags"][0], "ALIVE");

    const Engine::Json with = Ride("magnet", "level 1 2 " + Level("magnet", CoinRow({{"PickupMagnet", 15, 16}})) + "\n" + ride,
                                   {"run.json"})[0];
    EXPECT_EQ(with["coins"].get<int>(), 10) << "every coin of the row, each counted once";
    EXPECT_TRUE(with["effects"].empty()) << "the magnet let go once its time was up";
}

TEST_F(EffectRun, AShieldAbsorbsOneHazardHitButNotAPit) {
    // The shield is picked up within the first second and would last 5 s; the
    // first rock comes at about 3 s, the second at about 7 s.
    const std::string rock = Level("rock", {{"PickupShield", 15, 16}, {"HazardRock", 15, 50}, {"HazardRock", 15, 100}});
    RunResult shielded;
    Ride("shielded",
         "level 1 2 " + rock + "\nwait-state Game 10\nwait 2.8\nwait 1.2\nexpect effect SHIELD active\nwait 2.8\n"
         "expect rider alive\nexpect effect SHIELD inactive\nwait 6\nquit\n",
         {}, "--fixed-dt 0.0166667", &shielded);
    EXPECT_EQ(Count(shielded.output, "Avatar: crashed into HazardRock"), 1) << "only the second rock " << shielded.output;
    EXPECT_EQ(Count(shielded.output, "Run: death"), 1) << shielded.output;

    // Without the shield the first rock is the end: it does lie on the path.
    RunResult bare;
    Ride("bare", "level 1 2 " + Level("bare", {{"HazardRock", 15, 50}}) + "\nwait-state Game 10\nwait 2.8\nwait 4\nquit\n", {},
         "--fixed-dt 0.0166667", &bare);
    EXPECT_EQ(Count(bare.output, "Avatar: crashed into HazardRock"), 1) << bare.output;

    RunResult pit;
    Ride("pit", "level 1 2 " + Level("pit", {{"PickupShield", 15, 16}, {"HazardPit", 15, 50}}) +
         "\nwait-state Game 10\nwait 2.8\nwait 1.2\nexpect effect SHIELD active\nwait 2.8\nquit\n",
         {}, "--fixed-dt 0.0166667", &pit);
    EXPECT_EQ(Count(pit.output, "Run: death (Death_Fall)"), 1) << "a pit is deadly through a shield " << pit.output;
}

TEST_F(EffectRun, EffectsLastTheSameGameTimeAtThirtyAndOneHundredTwentyFramesPerSecond) {
    auto script = [this](int fps) {
        auto frames = [fps](double seconds) { return "frames " + std::to_string(static_cast<int>(seconds * fps + 0.5)) + "\n"; };
        return "level 1 2 " + Level("quiet" + std::to_string(fps), {}) + "\nwait-state Game 10\n" + frames(3.0) +
               "effect SHIELD 5\neffect COINMAGNET 3\n" + frames(2.0) + "dump run early.json\n" + frames(0.9) +
               "expect effect COINMAGNET active\n" + frames(0.2) + "expect effect COINMAGNET inactive\n" + frames(1.8) +
               "expect effect SHIELD active\n" + frames(0.2) + "expect effect SHIELD inactive\nquit\n";
    };
    const Engine::Json slow = Ride("slow", script(30), {"early.json"}, "--fixed-dt " + std::to_string(1.0 / 30.0))[0];
    const Engine::Json fast = Ride("fast", script(120), {"early.json"}, "--fixed-dt " + std::to_string(1.0 / 120.0))[0];
    ASSERT_EQ(slow["effects"].size(), 2u);
    ASSERT_EQ(fast["effects"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(slow["effects"][i]["type"].get<std::string>());
        EXPECT_EQ(slow["effects"][i]["type"], fast["effects"][i]["type"]);
        EXPECT_NEAR(slow["effects"][i]["seconds"].get<float>(), fast["effects"][i]["seconds"].get<float>(), 0.03f);
    }
    EXPECT_NEAR(slow["effects"][0]["seconds"].get<float>(), 3.0f, 0.05f) << "the shield has 3 of its 5 s left";
}

TEST_F(EffectRun, ABoostWonOnTheSpinnerDoublesTheNextRunsCoinsAndIsGoneAfterIt) {
    PastTheTutorial("spin");
    // Under this seed the spinner's one cube draws the coin multiplier (the dump says so below).
    const std::string spin = "set metric MAIN PlayerCoinBank 5000\nframes 30\ntap text play\nframes 30\ncommand Select\n"
                             "frames 30\nexpect state BoostSpinner\nclick UICanvas/BoostSpinner/PreSpin/ButtonSpin\nframes 200\n"
                             "dump run won.json\n"
                             // The cube shows the won boost's icon in place of its question mark.
                             "expect active UICanvas/BoostSpinner/CubeIcons/icon_boost_coin_multiplier(Clone)\n";
    // The HUD shows the run-long multiplier with its value.
    const std::string hud = "expect active UICanvas/HUD/Effects/Slot2\nexpect label UICanvas/HUD/Effects/Slot2/Time \u00d72\n";
    const std::vector<Engine::Json> d =
        Ride("spin", spin + TwoRuns(CoinLine("spin"), hud),
             {"won.json", "first_start.json", "first_end.json", "second_start.json", "second_end.json"},
             "--fixed-dt 0.0166667 --seed 7");
    ASSERT_EQ(d[0]["boosts"]["held"].size(), 1u) << d[0];
    ASSERT_EQ(d[0]["boosts"]["held"][0]["name"], "boost_coin_multiplier_2") << "the seed no longer draws the coin multiplier";
    const int bankBefore = d[0]["bank"].get<int>();

    EXPECT_TRUE(d[1]["boosts"]["held"].empty()) << "the run took the boost";
    ASSERT_EQ(d[1]["effects"].size(), 1u);
    EXPECT_EQ(d[1]["effects"][0]["type"], "COINMULTIPLY");
    EXPECT_EQ(d[2]["coins"].get<int>(), 20) << "ten coins, each worth two";
    EXPECT_EQ(d[2]["bank"].get<int>(), bankBefore + 20);

    EXPECT_TRUE(d[3]["effects"].empty()) << "the boost was used up by the run before";
    EXPECT_TRUE(d[3]["boosts"]["run"].empty());
    EXPECT_EQ(d[4]["coins"].get<int>(), 10);
    EXPECT_EQ(d[4]["bank"].get<int>(), bankBefore + 30);
}

TEST_F(EffectRun, ACharactersOwnBoostsRideWithEveryRunOfThatCharacter) {
    PastTheTutorial("donut");
    // The sixth rider, the chocolate donut, brings a coin multiplier of 2 and an extra life.
    const std::string level = CoinLine("donut");
    // First a run with the first rider, who brings nothing.
    std::string script = "set metric MAIN PlayerCoinBank 100000\nframes 30\nlevel 1 2 " + level +
                         "\nwait-state Game 10\nwait 4\ndump run plain.json\nwait-state LevelComplete 60\n"
                         "dump run plain_end.json\nscreen hide levelcomplete\nscreen show charselect\nframes 30\n";
    for (int i = 0; i < 5; ++i) script += "press dPad Right\nframes 2\nrelease dPad Right\nframes 20\n";
    script += "frames 70\ntap text ¢20,000\nframes 40\ntap text ok\nframes 60\n";
    const std::vector<Engine::Json> all = Ride("donut", script + TwoRuns(level),
                                               {"plain.json", "plain_end.json", "first_start.json", "first_end.json",
                                                "second_start.json", "second_end.json"});
    EXPECT_TRUE(all[0]["effects"].empty());
    EXPECT_EQ(all[1]["coins"].get<int>(), 10);
    const std::vector<Engine::Json> d(all.begin() + 2, all.end());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        const Engine::Json& start = d[static_cast<std::size_t>(run * 2)];
        const Engine::Json& end = d[static_cast<std::size_t>(run * 2 + 1)];
        ASSERT_EQ(start["effects"].size(), 1u) << start;
        EXPECT_EQ(start["effects"][0]["type"], "COINMULTIPLY");
        EXPECT_EQ(start["effects"][0]["value"], 2) << "copied for the run, never grown";
        EXPECT_EQ(end["coins"].get<int>(), 20);
    }
    EXPECT_EQ(d[0]["lives"].get<int>(), all[0]["lives"].get<int>() + 1) << "the donut's extra life";
    EXPECT_EQ(d[2]["lives"], d[0]["lives"]) << "the extra life is given once per run, not piled up";
    EXPECT_EQ(d[3]["bank"].get<int>() - d[1]["bank"].get<int>(), 20);
}
