// Drives the real game binary headless with scripts in a temporary data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <string>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

using FrostrunTest::HeadlessRun;
using FrostrunTest::RunResult;
using FrostrunTest::Quote;

// Each test writes a script into the fixture's temporary folder, runs the game on it through a
// shell, and judges the run by its exit status and its printed text, stderr included. Several
// tests also read what the game left behind, such as preferences, saves or a stats file in JSON.
// Status 0 means that the script held, 1 that an expectation failed or an unexpected error came
// up, and 2 that the script or the flags could not be used. gtest builds a new fixture for each
// test, while runs inside one test share the data folder, so their order matters wherever one run
// reads what another stored.
TEST_F(HeadlessRun, WalksTheMenusAndSurvivesAnInvalidCommand) {
    // Pause has no transition from the main menu, so it logs two errors and leaves the state as it
    // was. The two log expectations account for those errors; the same command without them ends a
    // run with status 1, as AnUnexpectedErrorFailsTheRun shows.
    RunResult r = Run(R"(# a walk through the menus
expect state MainMenu
command Select
expect state CharSelect
command Back
expect state MainMenu
command Options
expect state GameOptionsMM
command Language
expect state LanguageSelect
command Back
expect state GameOptionsMM
command Done
expect state MainMenu
command Pause
expect log Trying to retrieve a next state for a command that DOES NOT exist. Current State: MainMenu, Command: Pause
expect log Trying to fire an eventfor a command that DOES NOT exist
expect state MainMenu
command Select
expect state CharSelect
)");
    EXPECT_EQ(r.status, 0) << r.output;
    // Only expect steps are counted: nine on states and two on the log make 11, while the commands
    // add nothing. A new expect step in the script has to raise this number.
    EXPECT_NE(r.output.find("script: 11 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, FailedExpectationsAreReportedAndFailTheRun) {
    // Both steps fail on purpose. The total of two failures shows that the script goes on after
    // the first one instead of stopping there.
    RunResult r = Run("expect state Game\nexpect text ui_no_such_key nothing\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("script:1: expected state Game, got MainMenu"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("script: 0 passed, 2 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, AnUnexpectedErrorFailsTheRun) {
    // The state expectation holds, since an invalid command does not leave the main menu. The
    // failure therefore comes from the logged error alone.
    RunResult r = Run("command Pause\nexpect state MainMenu\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("script: unexpected error: STATEMACHINE"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, MalformedScriptsNameTheLine) {
    struct Case { const char* name; const char* script; const char* message; };
    const Case cases[] = {
        {"unknown step", "frames 1\njump around\n", "script:2: unknown step"},
        {"unknown command", "command Fly\n", "script:1: unknown command Fly"},
        {"bad number", "\n\nframes many\n", "script:3: frames needs one whole number"},
        {"unknown state", "expect state Nowhere\n", "script:1: unknown state Nowhere"},
        {"missing value", "expect pref MusicVolume\n", "script:1: expect pref needs a key and a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Run(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRun, PreferencesWrittenInOneRunAreReadByTheNext) {
    // The run starts without stored preferences, so the language comes from the flag: fr_FR is
    // stored as French.
    RunResult first = Run("frames 2\nexpect pref LowPowerModeToggle 0\nexpect pref CurrSelectedLanguage French\n",
                          "--language fr_FR");
    // Fatal, because the second run has nothing to prove if the first one stored no language.
    ASSERT_EQ(first.status, 0) << first.output;
    // The stored language outlives a different device language.
    RunResult second = Run("expect pref CurrSelectedLanguage French\nexpect pref MusicVolumeMuted 0\n",
                           "--language de_DE");
    EXPECT_EQ(second.status, 0) << second.output;
}

// The kind of the stored value decides how the expected text is compared. An int needs the same
// whole number, a float the same value however it is written, and a string the same text from end
// to end.
TEST_F(HeadlessRun, PreferenceExpectationsCompareByTheStoredKind) {
    struct Case {
        const char* name;
        std::string step;
        std::string failure; // empty: the step passes
    };
    // BigInt is 2^24 + 1, the first whole number a 32-bit float cannot hold. Compared as floats,
    // 16777217 would round to 16777216 and the wrong expectation would pass, so this case fails if
    // ints ever go through a float.
    const Case cases[] = {
        {"the int it holds", "expect pref TestInt 7", ""},
        {"another int", "expect pref TestInt 8", "script:1: expected pref TestInt = 8, got 7"},
        {"an int is whole", "expect pref TestInt 7.00001", "script:1: expected pref TestInt = 7.00001, got 7"},
        {"an int beyond float precision", "expect pref BigInt 16777216",
         "script:1: expected pref BigInt = 16777216, got 16777217"},
        {"an int against a word", "expect pref TestInt seven", "script:1: expected pref TestInt = seven, got 7"},
        {"the float it holds", "expect pref TestFloat 0.25", ""},
        {"the same float written longer", "expect pref TestFloat 0.250", ""},
        {"another float", "expect pref TestFloat 0.5", "script:1: expected pref TestFloat = 0.5, got 0.25"},
        {"a negative float", "expect pref TestFloat -0.25", "script:1: expected pref TestFloat = -0.25, got 0.25"},
        {"a float against a word", "expect pref TestFloat loud", "script:1: expected pref TestFloat = loud, got 0.25"},
        {"the string it holds", "expect pref TestString Snow day", ""},
        {"part of the string", "expect pref TestString Snow",
         "script:1: expected pref TestString = Snow, got Snow day"},
        {"a string is not read as a number", "expect pref TestDigits 5",
         "script:1: expected pref TestDigits = 5, got 5.0"},
        {"a missing key", "expect pref NoSuchKey 1", "script:1: expected pref NoSuchKey = 1, but it is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the planted preferences alone, without anything the game stored
        // during the case before.
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(folder / "data");
        // The JSON form sets the kind: 7 is an int, 0.25 a float, and the quoted "5.0" a string
        // although it looks like a number. The two literals join into one object.
        folder.WriteRaw("data/prefs.json", R"({"TestInt": 7, "BigInt": 16777217, "TestFloat": 0.25,)"
                                           R"( "TestString": "Snow day", "TestDigits": "5.0"})");
        RunResult r = Run(c.step + "\n");
        if (c.failure.empty()) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find("script: 1 passed, 0 failed"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.status, 1) << r.output;
            // The newline pins the end of the message. Without it, an expected "got 7" would also
            // be found in "got 75".
            EXPECT_NE(r.output.find(c.failure + "\n"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("script: 0 passed, 1 failed"), std::string::npos) << r.output;
        }
    }
}

// The first run leaves a tuning file and preferences. A save is then planted beside them, and the
// second run has to start with all three and change neither the save nor the preferences.
TEST_F(HeadlessRun, SavedTuningLeavesTheSaveAndSettingsAlone) {
    RunResult first = Run("tuning set Swipe Min Distance 22\ntuning save\nexpect pref LowPowerModeToggle 0\n");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(folder.Has("data/tuning.json"));
    std::ifstream fixture(std::string(FROSTRUN_TEST_DATA) + "/metrics/metrics_v4.bin", std::ios::binary);
    std::string save((std::istreambuf_iterator<char>(fixture)), {});
    // A fixture that cannot be opened reads as an empty string, which would leave the test without
    // a real save to protect.
    ASSERT_FALSE(save.empty());
    folder.WriteRaw("data/metrics.bin", save);
    // Taken between the two runs, so the comparison at the end covers the second run only.
    std::string prefsBefore = folder.ReadRaw("data/prefs.json");
    // The game moves preferences it cannot read to prefs.json.bad, so the absence of that file
    // shows that they were still readable beside the tuning.
    RunResult second = Run("frames 3\nexpect file tuning.json\nexpect file metrics.bin\nexpect nofile prefs.json.bad\n");
    EXPECT_EQ(second.status, 0) << second.output;
    // The bytes are compared, not the loaded values, so writing the same progress again in another
    // form fails as well.
    EXPECT_EQ(folder.ReadRaw("data/metrics.bin"), save);
    EXPECT_EQ(folder.ReadRaw("data/prefs.json"), prefsBefore);
}

TEST_F(HeadlessRun, DamagedPreferencesAreKeptAsideAndTheGameStarts) {
    // The game has not run yet in this test, so its data folder has to be made before a file can
    // be put in it.
    std::filesystem::create_directories(folder / "data");
    // The object is never closed, so this is not valid JSON. The copy set aside must keep exactly
    // these bytes.
    folder.WriteRaw("data/prefs.json", "{\"MusicVolume\": -1");
    RunResult r = Run("expect state MainMenu\nexpect log Preferences file is unreadable\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(folder.ReadRaw("data/prefs.json.bad"), "{\"MusicVolume\": -1");
}

TEST_F(HeadlessRun, PauseStopsWaitingOnGameTimeUntilResumed) {
    // suspend takes the running game to Paused. The script then sends both resume and the menu's
    // Resume command, and the second wait has to end before the state is checked.
    RunResult r = Run("command Select\ncommand New\nwait 0.5\nsuspend\nexpect state Paused\nresume\n"
                      "command Resume\nwait 0.25\nexpect state Game\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(HeadlessRun, StatsFileReportsFramesAndAllocations) {
    RunResult r = Run("frames 400\n", "--stats " + Quote(folder / "stats.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    auto stats = Engine::JsonReader::Parse(folder.ReadRaw("stats.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(stats.value) << folder.ReadRaw("stats.json");
    // A lower bound, so frames run outside the script's 400 do no harm.
    EXPECT_GE(Engine::JsonReader::GetInt(*stats.value, "frames"), 400);
    EXPECT_GT(Engine::JsonReader::GetInt(*stats.value, "peak_rss_kb"), 0);
    // The whole frame holds the logic, so it can never be the shorter of the two.
    for (const char* p : {"p50", "p95", "p99"}) {
        SCOPED_TRACE(p);
        // The default of -1 stands for a missing key and fails the check below. The same default
        // keeps an absent allocation or raycast figure from passing as the expected 0.
        const float logic = Engine::JsonReader::GetFloat(*stats.value, std::string("logic_ms_") + p, -1);
        const float frame = Engine::JsonReader::GetFloat(*stats.value, std::string("frame_ms_") + p, -1);
        EXPECT_GT(logic, 0.0f);
        EXPECT_GE(frame, logic);
    }
    const float cores = Engine::JsonReader::GetFloat(*stats.value, "cpu_cores", -1);
    EXPECT_GT(cores, 0.0f);
    EXPECT_LT(cores, 64.0f);
    // The idle main menu allocates nothing frame to frame, and casts no rays.
    EXPECT_EQ(Engine::JsonReader::GetFloat(*stats.value, "allocations_per_frame", -1), 0.0f);
    EXPECT_EQ(Engine::JsonReader::GetFloat(*stats.value, "raycasts_per_frame", -1), 0.0f);
}

// The seed and the fixed step take chance and machine speed out of the ride: 900 frames of 1/60 s
// are about 15 s of game time.
TEST_F(HeadlessRun, StatsCountTheRidersGroundRays) {
    RunResult r = Run("frames 900\n", "--play 3:4 --autopilot --seed 3 --fixed-dt 0.0166667 --stats " +
                                           Quote(folder / "stats.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    // Without a started level the figures would describe a menu, so the test stops here.
    ASSERT_NE(r.output.find("level 3 4 started"), std::string::npos) << r.output;
    auto stats = Engine::JsonReader::Parse(folder.ReadRaw("stats.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(stats.value) << folder.ReadRaw("stats.json");
    // The rider follows the ground with one downward ray every frame of the ride.
    const float perFrame = Engine::JsonReader::GetFloat(*stats.value, "raycasts_per_frame", -1);
    EXPECT_GE(perFrame, 1.0f) << folder.ReadRaw("stats.json");
    // A maximum below the average would mean that the two figures do not cover the same frames.
    EXPECT_GE(static_cast<float>(Engine::JsonReader::GetInt(*stats.value, "raycasts_max", -1)), perFrame);
    // Laying a piece snaps its objects against the piece itself, so even the frame that
    // lays the whole course at the start casts no more world rays than the rider does.
    EXPECT_LE(Engine::JsonReader::GetInt(*stats.value, "raycasts_max", -1), 3) << folder.ReadRaw("stats.json");
}

TEST_F(HeadlessRun, StatsRealTimeFactorCountsTheWholeProcess) {
    // 300 frames of 1/20 s: 15 s of game time, whatever the machine.
    const auto before = std::chrono::steady_clock::now();
    // The clock is read before the shell starts and after it has ended, so the measured time
    // includes the whole life of the process. If 15 s of game time took 3 s outside, the factor
    // must be at least 5.
    RunResult r = Run("frames 300\n", "--fixed-dt 0.05 --stats " + Quote(folder / "stats.json"));
    const double outside = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ASSERT_EQ(r.status, 0) << r.output;
    auto stats = Engine::JsonReader::Parse(folder.ReadRaw("stats.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(stats.value) << folder.ReadRaw("stats.json");
    const int64_t frames = Engine::JsonReader::GetInt(*stats.value, "frames", -1);
    // Uses the reported frame count rather than 300, so extra frames add their 0.05 s too.
    const double gameSeconds = 0.05 * static_cast<double>(frames);
    const double factor = Engine::JsonReader::GetFloat(*stats.value, "realtime_factor", -1);
    const double frameP50 = Engine::JsonReader::GetFloat(*stats.value, "frame_ms_p50", -1) / 1000.0;
    ASSERT_GE(frames, 300);
    // The process lived no longer than the test waited for it...
    EXPECT_GE(factor * 1.001, gameSeconds / outside) << folder.ReadRaw("stats.json");
    // ...and at least as long as its frames took: half of them at or above the median.
    ASSERT_GT(frameP50, 0.0);
    // With a median of 2 ms, 300 frames take at least 0.5 * 300 * 0.002 = 0.3 s, so 15 s of game
    // time allow a factor of at most 50. The 1.001 leaves room for rounding.
    EXPECT_LE(factor, gameSeconds / (0.5 * static_cast<double>(frames) * frameP50) * 1.001)
        << folder.ReadRaw("stats.json");
}

// Needs no script or data folder, hence no fixture. "--data-dir" stands last to lack its value:
// the shell takes the "2>&1" after it as a redirection, not as an argument.
TEST(HeadlessFlags, BadFlagsExitWithUsage) {
    for (const char* flags : {"--frames 0", "--fixed-dt abc", "--bogus", "--data-dir", "--markdown"}) {
        SCOPED_TRACE(flags);
        FrostrunTest::RunResult r = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " --headless " + flags + " 2>&1");
        EXPECT_EQ(r.status, 2);
        // Malformed scripts end with status 2 as well, so the usage text is what shows that the
        // flags were refused.
        EXPECT_NE(r.output.find("usage: frostrun"), std::string::npos) << r.output;
    }
}
