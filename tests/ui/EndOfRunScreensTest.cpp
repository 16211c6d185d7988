// The countdown, the level-complete screen (inside any window), the pause menu with its
// confirmations and the tuning screen, built from the shipped templates.
#include <array>
#include <string>
#include <vector>

#include "app/RunScreens.h"
#include "app/TuningManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "platform/DiskDataFolder.h"
#include "platform/TempFolder.h"
#include "ui/RunScreenKit.h"
#include "ui/uiDebug.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiModalDialog.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiWidgetCountdown.h"

namespace ScreenTest {
namespace {

using Frostrun::AppCommand;

// ---- countdown ----

class Countdown : public RunScreenWorld {
protected:
    // The countdown has no template of its own here: it is the child named Countdown of the HUD
    // template, so the whole HUD is built and activated, and stepped once before the child is
    // looked up.
    Frostrun::uiWidgetCountdown* MakeCountdown() {
        Engine::GameObject* hud = Make("_ui/HUD");
        hud->SetActive(true);
        Step();
        return hud->FindChild("Countdown")->GetComponent<Frostrun::uiWidgetCountdown>();
    }
};

// Two logs are kept: order, filled by the event listener and the callback, and shown, filled by
// polling the current image once a frame. Comparing whole vectors checks the sequence and also
// that nothing fired twice.
TEST_F(Countdown, FourNumbersThenTheCallbackOnceAfterTheCompleteEventEvenWhilePaused) {
    Frostrun::uiWidgetCountdown* countdown = MakeCountdown();
    ASSERT_EQ(countdown->countdownImages.size(), 4u);
    std::vector<std::string> order;
    countdown->OnCountdownComplete.AddListener([&] { order.push_back("complete"); });
    Engine::Time::SetTimeScale(0.0f); // the run starts behind a paused clock after a video
    countdown->StartCountdown([&] { order.push_back("callback"); });
    // No frame has been stepped yet, so the tick for 3 has to come from StartCountdown itself
    // rather than from a later update.
    EXPECT_EQ(Started("countdown"), 1);
    std::vector<std::string> shown;
    // Steps run at sixty to the second, so this is four seconds. The time scale is zero
    // throughout, and the countdown can finish only if it does not depend on scaled time.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        // A name is added only when it differs from the last one recorded, which reduces 240
        // samples to the sequence of images. The null check comes first because there may be no
        // current image on a given frame.
        if (countdown->currentNumImage && (shown.empty() || shown.back() != countdown->currentNumImage->Name()))
            shown.push_back(countdown->currentNumImage->Name());
    }
    // The time scale is global state, so it is put back before the checks. No ASSERT stands
    // between setting it to zero and this line, so a failed check cannot skip the restore.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"Number3", "Number2", "Number1", "NumberGO"}));
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "callback"}));
    EXPECT_EQ(Started("countdown"), 3); // a tick for 3, 2 and 1
    EXPECT_EQ(Started("countdown_go"), 1);
    EXPECT_FALSE(countdown->IsCounting());
    for (Engine::GameObject* image : countdown->countdownImages) EXPECT_FALSE(image->ActiveSelf());
}

// Reset is called part-way through a countdown. The 240 frames that follow are as many as the
// previous test allows for a complete run, so a callback that was still held would have fired by
// then.
TEST_F(Countdown, ResetForgetsTheCallbackAndShowsTheFirstNumber) {
    Frostrun::uiWidgetCountdown* countdown = MakeCountdown();
    int called = 0;
    countdown->StartCountdown([&] { ++called; });
    Step(50);
    countdown->Reset();
    Step(4 * 60);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(countdown->countdownImages.front()->ActiveSelf());
    EXPECT_FALSE(countdown->countdownImages.back()->ActiveSelf());
}

// ---- level complete ----

class LevelComplete : public RunScreenWorld {
protected:
    // The confetti comes from a separate template and is handed to the screen before the screen is
    // shown. Both objects are switched off as soon as they are made, so each starts hidden and is
    // shown by its own code.
    void SetUp() override {
        RunScreenWorld::SetUp();
        Engine::GameObject* o = Make("_ui/LevelComplete");
        o->SetActive(false);
        screen = o->GetComponent<Frostrun::uiLevelCompleteScreen>();
        Engine::GameObject* c = Make("_ui/Confetti");
        c->SetActive(false);
        confetti = c->GetComponent<Frostrun::uiWidgetAnimatedFX>();
        screen->SetConfetti(confetti);
        screen->UISetActive(true);
        Step();
    }
    // Fills the screen and steps until the count-up ends; the bar's value after each frame.
    std::vector<int> Fill(int score, std::array<int32_t, 3> stars, int trophy, bool bNew, int previous) {
        // Reset lets one test fill the same screen several times, with no state carried over from
        // the previous score.
        screen->Reset();
        screen->SetScores(score, stars, trophy, bNew, previous);
        // The first entry is the value before any frame has run, so the vector is one longer than
        // the number of frames stepped. The cast drops any fraction of the bar's value.
        std::vector<int> bar{static_cast<int>(screen->ScoreBar->Value())};
        // The guard ends the loop after 200 frames, so a count-up that never finishes shows up as
        // a failed check instead of a hang.
        for (int guard = 0; guard < 200 && screen->IsAnimating(); ++guard) {
            Step();
            bar.push_back(static_cast<int>(screen->ScoreBar->Value()));
        }
        return bar;
    }
    // Reads the object's own flag, not that of its parents, and treats a null component as hidden.
    static bool Active(const Engine::Component* c) { return c && c->gameObject()->ActiveSelf(); }
    Frostrun::uiLevelCompleteScreen* screen = nullptr;
    Frostrun::uiWidgetAnimatedFX* confetti = nullptr;
};

// A score of 1000 against a trophy score of 2000 is half, so the bar should count to 50. Entries 0
// to 25 are 0, 2, 4 up to 50, and entry 26 is the final frame, which makes 27 entries for 26
// frames. The score passes 300 and 800 but not 1500, hence two stars and no trophy.
TEST_F(LevelComplete, HalfTheTrophyScoreFillsTheBarToFiftyInTwentySixFramesBeforeTheFinalValues) {
    std::vector<int> bar = Fill(1000, {300, 800, 1500}, 2000, false, 0);
    ASSERT_EQ(bar.size(), 27u);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(bar[static_cast<std::size_t>(i)], 2 * i);
    EXPECT_EQ(bar.back(), 100); // the final frame sets the bar to its maximum
    EXPECT_EQ(screen->LitStarCount(), 2);
    EXPECT_EQ(screen->txtCurrentScore->Text(), "1000");
    EXPECT_FALSE(screen->Trophy->ActiveSelf());
    EXPECT_EQ(confetti->ShownPieceCount(), 0);
    EXPECT_TRUE(screen->btnContinue->IsInteractable());
}

// Runs a table of scores against the same star limits of 300, 800 and 1500. Confetti is expected
// for a trophy or for a new high score: 1600 of 2000 earns no trophy but still gets confetti
// because it is a record. A trophy score of 0 awards the trophy to a score of 100 that lights no
// star.
TEST_F(LevelComplete, StarsTrophyAndHighScoresAsTheScoreEarnsThem) {
    struct Case {
        const char* name;
        int score;
        int trophy;
        bool bNew;
        int previous;
        int stars;
        bool bTrophy;
        bool bConfetti;
        bool bNewShown;
        bool bPreviousShown;
    } cases[] = {
        {"no star", 100, 2000, false, 500, 0, false, false, false, true},
        {"above the trophy score", 2500, 2000, false, 900, 3, true, true, false, true},
        {"a new high score", 1600, 2000, true, 1200, 3, false, true, true, true},
        {"no previous high score hides its line", 900, 2000, true, 0, 2, false, true, true, false},
        {"a level without a trophy score", 100, 0, false, 0, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces left from the case before would satisfy the check for a count above zero, so they
        // are hidden before the screen is filled again.
        confetti->HideConfetti();
        Fill(c.score, {300, 800, 1500}, c.trophy, c.bNew, c.previous);
        EXPECT_EQ(screen->LitStarCount(), c.stars);
        EXPECT_EQ(screen->Trophy->ActiveSelf(), c.bTrophy);
        EXPECT_EQ(screen->TrophyShine->ActiveSelf(), c.bTrophy);
        EXPECT_EQ(confetti->ShownPieceCount() > 0, c.bConfetti);
        EXPECT_EQ(Active(screen->txtNewHighScore), c.bNewShown);
        // The plain score and the new high score take turns: exactly one of the two fields is
        // active in every case.
        EXPECT_EQ(Active(screen->txtCurrentScore), !c.bNewShown);
        EXPECT_EQ(screen->HiScoreShine->ActiveSelf(), c.bNewShown);
        EXPECT_EQ(Active(screen->txtPrevHighScore), c.bPreviousShown);
        EXPECT_EQ(Active(screen->txtPrevHighScoreLabel), c.bPreviousShown);
        // A star that is lit has an empty label and one that is not shows the score it needs. With
        // 900 points the labels are empty, empty and "1500".
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen->starLabels[static_cast<std::size_t>(i)]->Text(),
                      i < c.stars ? "" : std::to_string(std::array{300, 800, 1500}[static_cast<std::size_t>(i)]));
        if (c.bNewShown) {
            EXPECT_EQ(screen->txtNewHighScore->Text(), Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(c.score));
        }
    }
    // A trophy score of zero must give a full bar rather than a division by zero, and a negative
    // score must give an empty bar rather than a negative fraction.
    EXPECT_FLOAT_EQ(Frostrun::uiLevelCompleteScreen::FillFraction(100, 0), 1.0f);
    EXPECT_FLOAT_EQ(Frostrun::uiLevelCompleteScreen::FillFraction(-5, 100), 0.0f);
}

// Watches the first star during the count-up itself, which Fill does not allow, so the loop is
// written out here. Score 1600 passes all three star limits.
TEST_F(LevelComplete, AStarLitWhileCountingStaysLitWithItsLabelEmpty) {
    screen->Reset();
    screen->SetScores(1600, {300, 800, 1500}, 2000, false, 0);
    int framesLit = 0;
    for (int guard = 0; guard < 200 && screen->IsAnimating(); ++guard) {
        Step();
        if (!screen->stars[0]->ActiveSelf()) {
            // Once framesLit has left zero, an inactive star means that it was switched off again,
            // so the test stops there. Before that, the star has simply not been reached yet.
            ASSERT_EQ(framesLit, 0) << "the first star went out again";
            continue;
        }
        ++framesLit;
        EXPECT_EQ(screen->starLabels[0]->Text(), "");
    }
    // Proves that the star was lit well before the end. If it came on only with the final values,
    // the loop would have had almost no lit frames to check.
    EXPECT_GT(framesLit, 20);
    Step(5); // the last star bursts with the final values
    EXPECT_EQ(screen->LitStarCount(), 3);
    EXPECT_EQ(Started("star"), 3); // each star's sound once, from its burst
}

TEST_F(LevelComplete, LabelsAndTheContinueButton) {
    // The arguments are the world's text key, the level's text key and the level number, in that
    // order. Swapping the two keys would still compile, so both labels are checked.
    screen->SetLabels("ui_level_bunny_hill", "ui_level_pine_glade", 3);
    EXPECT_EQ(screen->LevelNumberLabel->Text(), "3");
    EXPECT_EQ(screen->LevelNameLabel->Text(), "pine glade");
    EXPECT_EQ(screen->WorldNameLabel->Text(), "bunny hill");
    EXPECT_EQ(screen->txtTitle->Text(), "level complete!");
    // The count-up has to finish before the click, because the continue button does not respond
    // while the score is still counting.
    Fill(10, {300, 800, 1500}, 2000, false, 0);
    ASSERT_TRUE(screen->btnContinue->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
}

TEST_F(LevelComplete, ControlsStayDisabledWhileTheScoreCountsUp) {
    screen->SetScores(2000, {300, 800, 1500}, 2000, false, 0);
    // Five frames leave the count far from finished. Click returns false for the disabled button,
    // and the empty command list shows that nothing was sent either.
    Step(5);
    EXPECT_TRUE(screen->IsAnimating());
    EXPECT_FALSE(screen->btnContinue->Click());
    EXPECT_TRUE(commands.empty());
}

TEST_F(LevelComplete, EverythingShownLiesInsideLandscapeAndPortraitWindows) {
    // The three windows cover both orientations and a second landscape size with twice the width
    // and height of the first, which would expose positions that do not follow the screen size.
    struct Case { const char* name; int w, h; };
    const Case cases[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}, {"large landscape", 2560, 1440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Canvas::SetScreenSize(c.w, c.h);
        Fill(5000, {300, 800, 1500}, 2000, true, 100); // every star, the trophy and the new high score
        std::vector<Engine::RectTransform*> rects;
        screen->gameObject()->GetComponentsInChildren(rects, false);
        int checked = 0;
        for (Engine::RectTransform* rect : rects) {
            Engine::GameObject* o = rect->gameObject();
            // The root is skipped so that the parts are judged and not the screen object itself.
            // The hierarchy check also drops elements whose own flag is on but whose parent is
            // hidden.
            if (o == screen->gameObject() || !o->ActiveInHierarchy()) continue;
            // An element with neither an image nor a text is a plain layout node, which may reach
            // past the window without anything being seen there.
            if (!o->GetComponent<Engine::UiImage>() && !o->GetComponent<Engine::UiText>()) continue;
            Engine::UiNodeFrame frame;
            ASSERT_TRUE(Engine::RectTransform::ResolveFrame(*o, frame));
            const Engine::UiRect r = frame.PixelRect();
            SCOPED_TRACE(o->Name());
            // Half a pixel is allowed on each side for rounding, so in the 1280 wide window a
            // right edge of up to 1280.5 passes.
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.w, static_cast<float>(c.w) + 0.5f);
            EXPECT_LE(r.y + r.h, static_cast<float>(c.h) + 0.5f);
            ++checked;
        }
        // Guards against an empty pass: if the filters dropped everything, the loop above would
        // check nothing and still succeed.
        EXPECT_GT(checked, 10);
    }
    // The screen size is static on Canvas and outlives the fixture, so it is set to 1920 by 1080
    // again for the tests that follow.
    Engine::Canvas::SetScreenSize(1920, 1080);
}

// ---- pause menu ----

class PauseMenu : public RunScreenWorld {
protected:
    void SetUp() override {
        RunScreenWorld::SetUp();
        Engine::GameObject* o = Make("_ui/PauseMenu");
        o->SetActive(false);
        menu = o->GetComponent<Frostrun::uiPauseMenu>();
        menu->UISetActive(true);
        Step();
    }
    Frostrun::uiPauseMenu* menu = nullptr;
};

// Each case names its button through a pointer to member, so the same steps run for all three. A
// command may be sent only after the dialog's accept button is clicked.
TEST_F(PauseMenu, LeavingTheRunAsksFirstAndOkSendsItsCommand) {
    struct Case {
        const char* name;
        Engine::UiButton* Frostrun::uiPauseMenu::*button;
        const char* title;
        const char* message;
        AppCommand command;
    } cases[] = {
        {"restart", &Frostrun::uiPauseMenu::btnReset, "restart?", "start this level again from the top?", AppCommand::New},
        {"level select", &Frostrun::uiPauseMenu::btnLevelSelect, "leave?",
         "go back to the level select?\nthis run will not be saved.", AppCommand::Select},
        {"main menu", &Frostrun::uiPauseMenu::btnExit, "leave?",
         "go back to the main menu?\nthis run will not be saved.", AppCommand::Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel comes first, which shows that the button can ask again afterwards. The menu also
        // stays active after an accept, and the next case relies on that.
        for (bool bAccept : {false, true}) {
            commands.clear();
            ASSERT_TRUE((menu->*c.button)->Click());
            Frostrun::uiModalDialog* dialog = menu->Confirmation();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->txtFieldTitle->Text(), c.title);
            EXPECT_EQ(dialog->txtFieldContent->Text(), c.message);
            EXPECT_TRUE(commands.empty());
            ASSERT_TRUE((bAccept ? dialog->btnAccept : dialog->btnCancel)->Click());
            EXPECT_EQ(menu->Confirmation(), nullptr);
            // The menu must let go of its dialog handle after either answer, not merely hide the
            // dialog.
            EXPECT_TRUE(menu->_ModalDialog.IsNull());
            EXPECT_TRUE(menu->gameObject()->ActiveSelf());
            EXPECT_EQ(commands, bAccept ? std::vector<AppCommand>{c.command} : std::vector<AppCommand>{});
        }
    }
}

TEST_F(PauseMenu, DirectButtonsSendTheirCommandsAndTheDebugButtonIsHidden) {
    struct Case {
        const char* name;
        Engine::UiButton* Frostrun::uiPauseMenu::*button;
        AppCommand command;
    } cases[] = {{"resume", &Frostrun::uiPauseMenu::btnUnpause, AppCommand::Resume},
                 {"options", &Frostrun::uiPauseMenu::btnOptions, AppCommand::Options},
                 {"controls", &Frostrun::uiPauseMenu::btnControlOptions, AppCommand::Controls}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        ASSERT_TRUE((menu->*c.button)->Click());
        EXPECT_EQ(commands, std::vector<AppCommand>{c.command});
    }
    // The debug button starts hidden and has to be switched on with ShowDebugButton before it is
    // clicked.
    EXPECT_FALSE(menu->btnDebug->gameObject()->ActiveSelf());
    menu->ShowDebugButton(true);
    commands.clear();
    ASSERT_TRUE(menu->btnDebug->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Debug});
    EXPECT_EQ(menu->titleField->Text(), "paused");
}

TEST_F(PauseMenu, ShuttingDownGivesAHeldConfirmationBack) {
    ASSERT_TRUE(menu->btnExit->Click());
    ASSERT_NE(menu->Confirmation(), nullptr);
    // The object is fetched while the menu still holds the dialog, since the handle is expected to
    // be empty after the shutdown. The dialog object is then read once more: it must still exist,
    // switched off.
    Engine::GameObject* dialog = menu->Confirmation()->gameObject();
    menu->UISetActive(false);
    EXPECT_TRUE(menu->_ModalDialog.IsNull());
    EXPECT_FALSE(dialog->ActiveSelf());
}

// ---- tuning screen ----

class TuningScreen : public RunScreenWorld {
protected:
    // Registers one plain value, one on/off value and one action. The source is set while the
    // screen is hidden, and each test shows the screen itself.
    void SetUp() override {
        RunScreenWorld::SetUp();
        folder = std::make_unique<Frostrun::Platform::DiskDataFolder>(temp.Path());
        tuning = std::make_unique<Frostrun::TuningManager>(folder.get());
        // The callback receives no argument and reads the new value back by name, so a change in
        // jumpHeight proves both that the manager stored the value and that the callback ran.
        tuning->AddTuningVariable("Jump Height", 2.0f, [this] { jumpHeight = tuning->GetValue("Jump Height"); });
        tuning->AddTuningVariable("God Mode Enable", 0.0f, [this] { bGod = tuning->GetValue("God Mode Enable") == 1.0f; });
        tuning->AddTuningVariable("Delete User Data", 0.0f, [this] { ++deletes; }, Frostrun::TuningKind::Action);
        Engine::GameObject* o = Make("_ui/DebugScreen");
        o->SetActive(false);
        screen = o->GetComponent<Frostrun::uiDebug>();
        screen->SetSource(Frostrun::RunScreens::DebugSource(*tuning));
    }
    // The order of these members matters. They are destroyed in reverse, so the manager goes
    // before the folder it was given as a raw pointer, and the folder goes before the temporary
    // directory.
    FrostrunTest::TempFolder temp;
    std::unique_ptr<Frostrun::Platform::DiskDataFolder> folder;
    std::unique_ptr<Frostrun::TuningManager> tuning;
    Frostrun::uiDebug* screen = nullptr;
    float jumpHeight = 2.0f;
    bool bGod = false;
    int deletes = 0;
};

TEST_F(TuningScreen, ListsEveryValueAndEditsSavesAndLoadsThem) {
    screen->UISetActive(true);
    Step();
    ASSERT_EQ(screen->RowCount(), 3);
    EXPECT_EQ(screen->ShownText("Jump Height"), "2");
    EXPECT_TRUE(screen->btnSave->IsInteractable());

    struct Case {
        const char* name;
        const char* typed;
        float value;
        const char* shown;
    } cases[] = {{"a number", "3.5", 3.5f, "3.5"}, {"not a number is taken as 0", "high", 0.0f, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(screen->EditText("Jump Height", c.typed));
        EXPECT_FLOAT_EQ(jumpHeight, c.value); // the entry's callback ran
        EXPECT_EQ(screen->ShownText("Jump Height"), c.shown);
    }
    // The last case left the value at 0, so 3.5 is typed again to have something recognisable to
    // save.
    ASSERT_TRUE(screen->EditText("Jump Height", "3.5"));
    ASSERT_TRUE(screen->btnSave->Click());
    std::optional<std::string> saved = folder->ReadText(Frostrun::TuningManager::TUNING_SAVEFILE);
    ASSERT_TRUE(saved.has_value());
    // Looks for the exact text, with no space after the colon, so a change in how the file is
    // formatted also fails here.
    EXPECT_NE(saved->find("\"Jump Height\":3.5"), std::string::npos) << *saved;

    // The live value is moved away from the saved one; otherwise a load that did nothing would
    // pass.
    ASSERT_TRUE(screen->EditText("Jump Height", "1"));
    ASSERT_TRUE(screen->btnLoad->Click());
    EXPECT_FLOAT_EQ(jumpHeight, 3.5f);
    EXPECT_EQ(screen->ShownText("Jump Height"), "3.5");
    EXPECT_FALSE(screen->EditText("No Such Value", "1"));
}

TEST_F(TuningScreen, SwitchesUseAToggleAndActionsARunButton) {
    screen->UISetActive(true);
    Step();
    // Rows are found under the container by the name the value was registered with, and their
    // controls by fixed child names: Toggle, Slider and Run.
    Engine::GameObject* god = screen->rowContainer->FindChild("God Mode Enable");
    Engine::GameObject* del = screen->rowContainer->FindChild("Delete User Data");
    ASSERT_NE(god, nullptr);
    ASSERT_NE(del, nullptr);
    EXPECT_TRUE(god->FindChild("Toggle")->ActiveSelf());
    EXPECT_FALSE(god->FindChild("Slider")->ActiveSelf());
    auto* toggle = god->FindChild("Toggle")->GetComponent<Engine::UiToggle>();
    // Setting the control from code must take the same path as a user's change: the callback runs
    // and the row's text becomes "1". The slider below is driven in the same way.
    toggle->SetIsOn(true);
    EXPECT_TRUE(bGod);
    EXPECT_EQ(screen->ShownText("God Mode Enable"), "1");
    ASSERT_TRUE(del->FindChild("Run")->GetComponent<Engine::UiButton>()->Click());
    EXPECT_EQ(deletes, 1);
    Engine::GameObject* jump = screen->rowContainer->FindChild("Jump Height");
    auto* slider = jump->FindChild("Slider")->GetComponent<Engine::UiSlider>();
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(jumpHeight, 3.0f);
    ASSERT_TRUE(screen->btnBack->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
}

TEST_F(TuningScreen, SaveAndLoadWaitForTheList) {
    // Replaces the source from SetUp with an empty one, so the screen opens with no rows. Save and
    // load must then be disabled.
    screen->SetSource({});
    screen->UISetActive(true);
    Step();
    EXPECT_EQ(screen->RowCount(), 0);
    EXPECT_FALSE(screen->btnSave->IsInteractable());
    EXPECT_FALSE(screen->btnLoad->IsInteractable());
}

} // namespace
} // namespace ScreenTest
