// The menus through the real binary, as a player drives them from a fresh data
// folder: the whole way from the main menu through the tutorial and a level back
// to the main menu, by taps and by the keyboard focus; the music level, its mute
// and the language kept over a relaunch; the third boost cube and a spin at and
// below their price, kept over a relaunch; the back key on the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::HeadlessRun;
using FrostrunTest::RunResult;

// The autopilot rides the tutorial and answers its dialog. On the level-complete
// and selection screens it waits 3 s of real time (180 frames at this step) before
// it goes on by itself; the walks act well inside that. The level-complete screen's
// button takes presses once its score has counted up (about 150 frames).
const char* const WALK_FLAGS = "--fixed-dt 0.0166667 --autopilot";

const char* const TAP_WALK = R"(wait-state MainMenu 20
frames 30
tap text play
wait-state CharSelect 5
frames 30
tap text ride!
wait-state Game 10
wait-state LevelComplete 300
frames 160
tap text ok
wait-state CharSelect 5
frames 30
tap text ride!
wait-state BoostSpinner 5
frames 30
tap text levels
wait-state LevelSelect 5
frames 30
back
wait-state BoostSpinner 5
frames 30
tap text levels
wait-state LevelSelect 5
frames 30
tap text play
wait-state Game 20
frames 200
back
wait-state Paused 5
frames 30
tap text main menu
frames 30
tap text ok
wait-state MainMenu 5
expect text-visible play
)";

// Once a key has shown the focus, each new screen starts on its default widget.
const char* const FOCUS_WALK = R"(wait-state MainMenu 20
frames 30
focus next
expect focused play
activate
wait-state CharSelect 5
frames 30
expect focused ride!
activate
wait-state Game 10
wait-state LevelComplete 300
frames 160
expect focused ok
activate
wait-state CharSelect 5
frames 30
expect focused ride!
activate
wait-state BoostSpinner 5
frames 30
expect focused skip
focus prev
expect focused levels
activate
wait-state LevelSelect 5
frames 30
expect focused play
activate
wait-state Game 20
frames 200
back
wait-state Paused 5
frames 30
expect focused resume
focus prev
expect focused main menu
activate
frames 30
expect focused ok
activate
wait-state MainMenu 5
expect focused play
)";

TEST_F(HeadlessRun, AFreshPlayerGoesFromTheMainMenuThroughTheTutorialAndALevelBackToTheMainMenu) {
    struct Case { const char* name; const char* script; };
    const Case cases[] = {{"by taps", TAP_WALK}, {"by the keyboard focus", FOCUS_WALK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data"); // a fresh player each time
        RunResult r = Run(c.script, WALK_FLAGS);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(" passed, 0 failed"), std::string::npos) << r.output;
        // The tutorial once, then the level chosen on the level select, left from the pause menu.
        const std::regex completed(R"(Level complete: world (\d) level (\d))");
        int levels = 0;
        for (std::sregex_iterator it(r.output.begin(), r.output.end(), completed), end; it != end; ++it) {
            ++levels;
            EXPECT_EQ((*it)[2], "1") << "only the tutorial is finished";
        }
        EXPECT_EQ(levels, 1) << r.output;
        EXPECT_EQ(r.output.find("quit from the main menu"), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRun, TheMusicLevelAndItsMuteAreKeptOverARelaunch) {
    // The options from the main menu, the focus on the music slider.
    const std::string toMusic = R"(wait-state MainMenu 20
frames 30
focus next
focus next
expect focused options
activate
wait-state GameOptionsMM 5
frames 30
focus next
focus next
expect focused music volume
)";
    // Two presses left take 4 dB each off the default -6.
    RunResult first = Run(toMusic + R"(focus left
focus left
expect mixer MusicChannelVolume -14
expect pref MusicVolume -14
focus next
expect focused music on
activate
expect mixer MusicChannelVolume -80
expect pref MusicVolumeMuted 1
expect pref MusicVolume -14
activate
expect mixer MusicChannelVolume -14
expect pref MusicVolumeMuted 0
activate
quit
)");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(" passed, 0 failed"), std::string::npos) << first.output;

    // Launched muted: silent, and unmuting brings back the level chosen before.
    RunResult second = Run(toMusic + R"(expect mixer MusicChannelVolume -80
expect pref MusicVolume -14
expect pref MusicVolumeMuted 1
focus next
expect focused music on
activate
expect mixer MusicChannelVolume -14
quit
)");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find(" passed, 0 failed"), std::string::npos) << second.output;

    RunResult third = Run("wait-state MainMenu 20\nexpect mixer MusicChannelVolume -14\nexpect pref MusicVolumeMuted 0\nquit\n");
    EXPECT_EQ(third.status, 0) << third.output;
    EXPECT_NE(third.output.find(" passed, 0 failed"), std::string::npos) << third.output;
}

TEST_F(HeadlessRun, FrenchRelabelsTheOpenListAtOnceAndIsKeptOverARelaunch) {
    RunResult first = Run(R"(wait-state MainMenu 20
frames 30
tap text options
wait-state GameOptionsMM 5
tap text language
wait-state LanguageSelect 5
frames 30
expect text-visible language
focus next
focus next
expect focused français
activate
expect text-visible langue
expect pref CurrSelectedLanguage French
tap text ok
wait-state GameOptionsMM 5
expect text-visible langue
quit
)");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(" passed, 0 failed"), std::string::npos) << first.output;

    RunResult second = Run("wait-state MainMenu 20\nframes 30\nexpect pref CurrSelectedLanguage French\n"
                           "expect text-visible jouer\ntap text jouer\nwait-state CharSelect 5\nquit\n");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find(" passed, 0 failed"), std::string::npos) << second.output;
}

TEST_F(HeadlessRun, TheThirdCubeAndASpinAtAndBelowThePriceAndAfterARelaunch) {
    // A player who has played the tutorial: the character screen leads to the spinner.
    RunResult tutorial = Run("wait-state LevelComplete 300\nquit\n", "--fixed-dt 0.0166667 --play 1:1 --autopilot");
    ASSERT_EQ(tutorial.status, 0) << tutorial.output;
    const std::string toSpinner = "wait-state MainMenu 20\ncommand Select\nwait-state CharSelect 5\ncommand Select\n"
                                  "wait-state BoostSpinner 5\nframes 30\n";
    // The third cube costs 15000, a spin 200 (the game-init values).
    RunResult shortOfCoins = Run("set metric MAIN PlayerCoinBank 14999\nset metric MAIN UnlockedNumBoostSpinners 2\n" +
                                 toSpinner + R"(tap text +1 cube
frames 30
tap text ok
frames 30
expect metric MAIN PlayerCoinBank 14999
expect metric MAIN UnlockedNumBoostSpinners 2
set metric MAIN PlayerCoinBank 199
tap text spin
frames 300
expect metric MAIN PlayerCoinBank 199
expect text-visible spin the cubes to win boosts for your next run!
quit
)");
    EXPECT_EQ(shortOfCoins.status, 0) << shortOfCoins.output;
    EXPECT_NE(shortOfCoins.output.find(" passed, 0 failed"), std::string::npos) << shortOfCoins.output;

    RunResult exact = Run("set metric MAIN PlayerCoinBank 15200\nset metric MAIN UnlockedNumBoostSpinners 2\n" + toSpinner +
                          R"(tap text +1 cube
frames 30
tap text ¢15,000
frames 30
expect metric MAIN PlayerCoinBank 200
expect metric MAIN UnlockedNumBoostSpinners 3
tap text spin
frames 300
expect metric MAIN PlayerCoinBank 0
expect text-visible these boosts ride with you on your next run!
quit
)");
    EXPECT_EQ(exact.status, 0) << exact.output;
    EXPECT_NE(exact.output.find(" passed, 0 failed"), std::string::npos) << exact.output;

    RunResult relaunch = Run("wait-state MainMenu 20\nexpect metric MAIN PlayerCoinBank 0\n"
                             "expect metric MAIN UnlockedNumBoostSpinners 3\nquit\n");
    EXPECT_EQ(relaunch.status, 0) << relaunch.output;
    EXPECT_NE(relaunch.output.find(" passed, 0 failed"), std::string::npos) << relaunch.output;
}

TEST_F(HeadlessRun, TheBackKeyQuitsFromTheMainMenuAndLeavesTheScreensOverIt) {
    // What is still to come after the game quit never runs.
    RunResult quit = Run("wait-state MainMenu 20\nframes 30\nback\nframes 5\nexpect state Credits\n");
    EXPECT_EQ(quit.status, 0) << quit.output;
    EXPECT_NE(quit.output.find("AppMain: quit from the main menu"), std::string::npos) << quit.output;
    EXPECT_EQ(quit.output.find("expected state Credits"), std::string::npos) << quit.output;

    RunResult over = Run(R"(wait-state MainMenu 20
command Options
frames 30
command Language
frames 30
back
expect state GameOptionsMM
frames 30
back
expect state MainMenu
command Info
frames 30
back
expect state MainMenu
frames 30
quit
)");
    EXPECT_EQ(over.status, 0) << over.output;
    EXPECT_NE(over.output.find(" passed, 0 failed"), std::string::npos) << over.output;
    EXPECT_EQ(over.output.find("quit from the main menu"), std::string::npos) << over.output;
}

} // namespace
