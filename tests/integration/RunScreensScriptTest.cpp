// The run's screens driven from a script in the real binary: the HUD's grade
// pop-ups, the level-complete count-up, the pause menu's confirmation, and the
// malformed screen steps.
#include <gtest/gtest.h>

#include <string>

#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::HeadlessRun;

// Feeds short scripts to the game through Run and judges each by its exit status and by pieces of
// its output. The scripts that should succeed are held to an exact tally, so adding or removing an
// expect step there means changing the number checked after it. Failing scripts are matched by
// script line number, which shifts when a step is inserted above. Frames steps give the game time
// to advance before a label or the focus is read.
TEST_F(HeadlessRun, ScriptsShowTheRunsScreensAndPressTheirButtons) {
    // MISS shows the popup named Bad. The 80 frames let the count-up reach 2,600, which passes the
    // first star's 1000; the earlier 1800 is written without a comma.
    const std::string script = R"(frames 30
screen show hud
hud popup MISS
expect active UICanvas/HUD/Popups/Bad
expect label UICanvas/HUD/Popups/Bad missed the jump!
hud text PopupPerfect 3 Slalom Start!
expect active UICanvas/HUD/Popups/Perfect
expect label UICanvas/HUD/Popups/Perfect Slalom Start!
screen hide hud
screen scores 2600 1000 2000 3000 4000 1800 1
frames 80
expect label UICanvas/LevelComplete/Panel/ScoreArea/NewScore 2,600
expect label UICanvas/LevelComplete/Panel/PrevHigh/Value 1800
expect active UICanvas/LevelComplete/Panel/Stars/Star1
screen hide levelcomplete
screen show pause
click UICanvas/PauseMenu/Panel/ButtonRestart
expect label UICanvas/ModalDialog(Clone)/Panel/Title restart?
click UICanvas/ModalDialog(Clone)/Panel/ButtonCancel
expect active UICanvas/PauseMenu/Panel/ButtonResume
)";
    FrostrunTest::RunResult r = Run(script);
    EXPECT_EQ(r.status, 0) << r.output;
    // Only the nine expect steps count here; clicks and screen steps do not.
    EXPECT_NE(r.output.find("script: 9 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, ScriptsShowTheMenuScreensAndFrenchRelabelsTheOpenList) {
    // The tap picks French while the list is open, so its title must change in place from language
    // to langue. Credits and the main menu, shown afterwards, must come up in French too.
    const std::string script = R"(frames 30
screen show options
expect label UICanvas/GameOptions/Panel/Title options
expect active UICanvas/GameOptions/Panel/ButtonReset
screen hide options
screen show language
expect label UICanvas/LanguageSelect/Panel/Title language
tap 960 350
expect label UICanvas/LanguageSelect/Panel/Title langue
expect label UICanvas/LanguageSelect/Panel/ButtonOK ok
expect pref CurrSelectedLanguage French
screen hide language
screen show credits
expect label UICanvas/Credits/Panel/Title crédits
screen show mainmenu
expect label UICanvas/MainMenu/Center/ButtonPlay jouer
)";
    FrostrunTest::RunResult r = Run(script);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("script: 8 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, MalformedScreenStepsNameTheirLine) {
    struct Case {
        const char* name;
        const char* line;
        const char* why;
    } cases[] = {
        {"an unknown screen", "screen show shop", "screen show needs one of hud, pause"},
        {"an unknown grade", "hud popup SUPER", "hud popup needs one of OK, GOOD, PERFECT, MISS"},
        {"an unknown style", "hud text Loud 2 hi", "hud text needs a style"},
        {"scores short of numbers", "screen scores 10 20", "screen scores needs SCORE STAR1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrostrunTest::RunResult r = Run(std::string("frames 1\n") + c.line + "\n");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(":2:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    }
}

} // namespace

TEST_F(HeadlessRun, TheRunsScreensWorkWithTheKeyboardFocusAndNames) {
    // Cancelling the dialog must hand the focus back to restart, the button that opened it.
    const std::string script = R"(frames 30
screen hide mainmenu
screen show pause
frames 2
focus down
expect focused resume
focus down
expect focused restart
activate
expect label UICanvas/ModalDialog(Clone)/Panel/Title restart?
frames 2
expect focused OK
focus left
expect focused cancel
activate
frames 2
expect focused restart
expect text-visible paused
screen hide pause
screen scores 2600 1000 2000 3000 4000 1800 1
frames 80
expect focused ok
focus right
expect focused share
focus right
expect text-visible 2,600
)";
    FrostrunTest::RunResult r = Run(script);
    // The level-complete screen has its button and the share button; nothing lies beyond that.
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("script:25: focus: nothing to move to that way"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" passed, 1 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, WhileOnlyTheHudIsUpNothingTakesTheFocus) {
    FrostrunTest::RunResult r = Run("frames 30\nscreen hide mainmenu\nscreen show hud\nframes 2\nfocus down\nactivate\n");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("script:5: focus: nothing to move to that way"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("script:6: activate: no focused widget to press"), std::string::npos) << r.output;
}
