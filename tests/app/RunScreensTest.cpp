// The run's screens in the game scene: found and handed to the controller and
// the run controller, hidden at start, the second-chance offer of an endless
// run paid with coins (or refused for too few), closing itself when its
// countdown runs out, and the first-time hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "app/RunScreens.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "engine/physics/SphereCollider.h"
#include "ui/FTUEpopup.h"
#include "ui/TutorialPopupCollider.h"
#include "ui/uiDebug.h"
#include "ui/uiFTUE.h"
#include "ui/uiFinalChanceDialog.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiHUD.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiModalDialog.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiTutorialDialog.h"

namespace {

using Frostrun::AppCommand;
using MC = Frostrun::GameMetrics::MetricContainer;

// The raw pointers belong to the booted game: BootAndLoad sets `screens`, and StartRun sets
// `world` and `metrics` on top. They are stale after TearDown, so a test that takes the scene down
// has to start a run again before using them.
class RunScreensInGame : public FrostrunTest::GameScene {
protected:
    void TearDown() override {
        // The sink is process-wide and its lambda captures this fixture. It is removed before the
        // runtime goes, so no command sent during teardown or by a later test reaches a dead
        // object.
        Frostrun::ScreenCommand::SetSink(nullptr);
        GameScene::TearDown();
    }
    void BootAndLoad() {
        Boot();
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
        screens = app->Screens();
        ASSERT_NE(screens, nullptr);
    }
    // A run of that level; the screens' commands are recorded from then on.
    void StartRun(int worldId, int levelId) {
        BootAndLoad();
        world = app->gameWorld();
        ASSERT_NE(world, nullptr);
        // The qualified name is needed: inside this class a plain StartRun means the member, which
        // takes other arguments.
        ASSERT_TRUE(Frostrun::StartRun(*app, worldId, levelId).bOk);
        app->SetScriptedRide(true);
        metrics = app->Metrics();
        // Installed after the run has started, so `commands` begins with what the screens send.
        // The vector is not emptied here; a test with several runs clears it itself.
        Frostrun::ScreenCommand::SetSink([this](AppCommand c) { commands.push_back(c); });
    }
    // Opens the game-over screen directly, without the rider having to crash. It returns a value,
    // so gtest's ASSERT macros cannot be used; a missing screen is reported by EXPECT and passed
    // on as null.
    Frostrun::uiGameOverExtraTry* ShowGameOver() {
        Frostrun::uiGameOverExtraTry* screen = screens->GameOverScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        screen->UISetActive(true);
        screen->BuildDialog();
        Step(1);
        return screen;
    }
    // The records are not cleared, so callers compare the count before and after an action.
    int Started(const std::string& clip) {
        int n = 0;
        for (const Engine::PlayRecord& r : Recorder().Records())
            n += r.kind == Engine::PlayRecord::Kind::Start && r.clipName == clip;
        return n;
    }

    Frostrun::RunScreens* screens = nullptr;
    Frostrun::GameWorld* world = nullptr;
    Frostrun::GameMetrics* metrics = nullptr;
    std::vector<AppCommand> commands;
};

// The one endless level used here. Level 2 of the same world serves as the ordinary one in the
// tests below.
constexpr int ENDLESS_WORLD = 1, ENDLESS_LEVEL = 8;

TEST_F(RunScreensInGame, EveryScreenIsFoundHiddenAtStartAndTheRunReachesThemThroughItsHud) {
    BootAndLoad();
    const Frostrun::uiBASE* hidden[] = {screens->HUD(), screens->LevelComplete(), screens->GameOverScreen(),
                                        screens->PauseMenu(), screens->DebugScreen(), screens->TutorialDialog()};
    for (const Frostrun::uiBASE* screen : hidden) {
        ASSERT_NE(screen, nullptr);
        SCOPED_TRACE(screen->gameObject()->Name());
        EXPECT_FALSE(screen->gameObject()->ActiveSelf());
    }
    EXPECT_NE(screens->Popups(), nullptr);
    EXPECT_NE(screens->Countdown(), nullptr);
    EXPECT_NE(screens->DeathOverlay(), nullptr);
    EXPECT_NE(screens->SpeechBubble(), nullptr);
    EXPECT_NE(screens->FTUEOverlay(), nullptr);
    EXPECT_NE(screens->Confetti(), nullptr);
    ASSERT_NE(app->gameWorld(), nullptr);
    // The world holds the address of the very HUD object the screens own, so what the run reports
    // arrives at the screens found above.
    EXPECT_EQ(app->gameWorld()->Hud(), &screens->Hud());
}

TEST_F(RunScreensInGame, TheSecondChanceIsBoughtWithCoinsOnceAndTheRunResumesAtOnce) {
    // Both cases put the price at 500: 650 - 150 and 500 - 0. The second shows that a bank equal
    // to the price is enough.
    struct Case {
        const char* name;
        int bank;
        int bankAfter;
    } cases[] = {{"more than the price", 650, 150}, {"exactly the price leaves none", 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(ENDLESS_WORLD, ENDLESS_LEVEL);
        ASSERT_TRUE(world->IsCurrentWorldLevelEndless());
        metrics->SetValue<int>(MC::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK, c.bank);
        const int lives = metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::AVATAR_LIVES);
        // Read before the screen opens, because showing the offer already uses up one chance. The
        // check for one less comes before the click, so the chance is gone whether or not the
        // player pays.
        const int chances = world->NumFinalChance();
        Frostrun::uiGameOverExtraTry* screen = ShowGameOver();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->CoinTextField->Text(), Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(c.bank));
        Frostrun::uiFinalChanceDialog* offer = screen->FinalChanceDialog();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->gameObject()->ActiveSelf());
        EXPECT_FALSE(offer->btn0->gameObject()->ActiveSelf()); // no adverts yet: no video button
        EXPECT_EQ(world->NumFinalChance(), chances - 1);
        // Taken as a baseline before paying. The sound is looked for after a further frame, unlike
        // the command and the coins, which are checked straight after the click.
        const int coinSounds = Started("coin_bank");

        ASSERT_TRUE(offer->btn1->Click());
        EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Resume});
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK), c.bankAfter);
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::AVATAR_LIVES), lives + 1);
        EXPECT_EQ(world->NumRetry(), Frostrun::GameWorld::DEFAULT_NUM_RETRY);
        EXPECT_FALSE(offer->gameObject()->ActiveSelf());
        EXPECT_FALSE(offer->btn1->Click()); // the hidden offer cannot be paid twice
        Step(1);
        EXPECT_EQ(Started("coin_bank"), coinSounds + 1);
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK), c.bankAfter);
        // Hiding the screen also has to drop its reference to the dialog, so that a spent offer is
        // not kept for a later showing.
        screen->UISetActive(false);
        EXPECT_TRUE(screen->mFinalChanceDialog.IsNull());
        TearDown();
        // The scene of the next case is new, but `commands` belongs to the fixture and would still
        // hold this case's Resume.
        commands.clear();
    }
}

TEST_F(RunScreensInGame, TooFewCoinsSaySoAndTheOfferComesBackWithTheSecondsLeft) {
    StartRun(ENDLESS_WORLD, ENDLESS_LEVEL);
    // One coin below the price of 500, the closest bank that has to be refused.
    metrics->SetValue<int>(MC::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK, 499);
    Frostrun::uiGameOverExtraTry* screen = ShowGameOver();
    Frostrun::uiFinalChanceDialog* offer = screen->FinalChanceDialog();
    ASSERT_NE(offer, nullptr);
    // 130 frames at 1/60 are a little over two seconds. Two whole seconds of the five have gone,
    // so 3 are left, and the ten extra frames keep the check away from the moment the number
    // changes.
    Step(2 * 60 + 10); // two seconds of the countdown
    EXPECT_EQ(offer->SecondsLeft(), 3u);
    ASSERT_TRUE(offer->btn1->Click());
    // A refused purchase sends no command and takes no coins; the offer just makes room for the
    // message.
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK), 499);
    EXPECT_FALSE(offer->gameObject()->ActiveSelf());
    Engine::GameObject* message = app->gameObject()->GetScene().Resolve(screen->mModalDialog);
    ASSERT_NE(message, nullptr);
    auto* dialog = message->GetComponent<Frostrun::uiModalDialog>();
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "not enough coins");
    // Less than three seconds were left, so a countdown that kept running would have ended the
    // offer during these 180 frames. It still has to read 3 afterwards.
    Step(3 * 60); // the countdown waits while the message is up
    ASSERT_TRUE(dialog->btnAccept->Click());
    EXPECT_TRUE(offer->gameObject()->ActiveSelf());
    EXPECT_EQ(offer->SecondsLeft(), 3u);
    // 190 frames are about 3.2 seconds, more than the rest of the countdown, so the offer now runs
    // out and sends Done.
    Step(3 * 60 + 10);
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Done});
}

TEST_F(RunScreensInGame, TheOfferClosesItselfAfterFiveSecondsAndEndsTheRun) {
    StartRun(ENDLESS_WORLD, ENDLESS_LEVEL);
    Frostrun::uiGameOverExtraTry* screen = ShowGameOver();
    Frostrun::uiFinalChanceDialog* offer = screen->FinalChanceDialog();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->countdownBar->Value(), 100.0f);
    // After 4.5 seconds the bar stands at 20, one of five seconds. It drops by 20 for each whole
    // second; a smoothly moving bar would be near 10 here.
    Step(4 * 60 + 30);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(offer->countdownBar->Value(), 20.0f);
    // Brings the total to about 5.25 seconds, just past the end, and the single Done shows that
    // the offer reports its end once.
    Step(45);
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Done});
    EXPECT_FALSE(offer->gameObject()->ActiveSelf());
}

TEST_F(RunScreensInGame, AnOrdinaryLevelOffersNoSecondChance) {
    StartRun(1, 2);
    Frostrun::uiGameOverExtraTry* screen = ShowGameOver();
    EXPECT_EQ(screen->FinalChanceDialog(), nullptr);
    // Restart sends New and the level select sends Select. Both clicks are taken one after the
    // other, so the first does not close the screen's buttons.
    ASSERT_TRUE(screen->btnRestart->Click());
    ASSERT_TRUE(screen->btnLevelSelect->Click());
    EXPECT_EQ(commands, (std::vector<AppCommand>{AppCommand::New, AppCommand::Select}));
}

TEST_F(RunScreensInGame, AHintShowsItsGestureAndCaptionForItsDuration) {
    StartRun(1, 2);
    Frostrun::uiFTUE* overlay = screens->FTUEOverlay();
    app->DisplayFTUE(static_cast<int>(Frostrun::uiFTUE::ftueAnimation::JUMP), "ui_popup_slalom_start", 1.0f);
    EXPECT_TRUE(overlay->gameObject()->ActiveSelf());
    EXPECT_EQ(overlay->animations->CurrentStateName(), "jump");
    EXPECT_TRUE(screens->HUD()->popupTextSimple->gameObject()->ActiveSelf());
    EXPECT_EQ(screens->HUD()->popupTextSimple->Text(), "slalom start!");
    // 70 frames are about 1.17 seconds, past the one second asked for. The object with the
    // gesture's animation has to be switched off as well as the overlay around it.
    Step(70);
    EXPECT_FALSE(overlay->gameObject()->ActiveSelf());
    EXPECT_FALSE(overlay->animations->gameObject()->ActiveSelf());
}

TEST_F(RunScreensInGame, CourseHelpTriggersReactToTheRiderOnly) {
    StartRun(1, 2);
    Engine::Scene& scene = app->gameObject()->GetScene();
    auto* hint = scene.CreateGameObject("Hint")->AddComponent<Frostrun::FTUEpopup>();
    hint->FTUEanim = Frostrun::uiFTUE::ftueAnimation::STEER;
    hint->LocalizedTextKey = "ui_popup_slalom_start";
    hint->PopupDuration = 2.0f;
    auto* page = scene.CreateGameObject("Page")->AddComponent<Frostrun::TutorialPopupCollider>();
    page->TutorialTextLocID = "ui_watchvideo";
    page->ButtonLabelLocID = "ui_done";
    page->ImageResourcePath = "_ui/icons/icon_heart";
    // The same object is used for both halves of the test, so its tag is the sole difference
    // between being ignored and setting off the help.
    Engine::GameObject* other = scene.CreateGameObject("Snowball");
    auto* collider = other->AddComponent<Engine::SphereCollider>();
    Step(1);

    // The trigger methods are called directly with the collider, so the outcome does not depend on
    // positions or a physics step.
    hint->OnTriggerEnter(*collider);
    page->OnTriggerEnter(*collider);
    EXPECT_FALSE(screens->FTUEOverlay()->gameObject()->ActiveSelf());
    EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::Game);

    other->SetTag("Player");
    hint->OnTriggerEnter(*collider);
    EXPECT_TRUE(screens->FTUEOverlay()->gameObject()->ActiveSelf());
    EXPECT_EQ(screens->FTUEOverlay()->animations->CurrentStateName(), "steer");
    // Comes after the hint's checks because it moves the game from Game to the TutorialDialog
    // state. The page's text and label keys are handed to the dialog unchanged, and the image path
    // has to lead to a loaded picture.
    page->OnTriggerEnter(*collider);
    EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::TutorialDialog);
    Frostrun::uiTutorialDialog* dialog = screens->TutorialDialog();
    EXPECT_EQ(dialog->TutorialTextLocID, "ui_watchvideo");
    EXPECT_EQ(dialog->ButtonLabelLocID, "ui_done");
    EXPECT_NE(dialog->LoadedImage(), nullptr);
}

TEST_F(RunScreensInGame, TheTuningScreenEditsTheControllersRegistry) {
    BootAndLoad();
    Frostrun::uiDebug* debug = screens->DebugScreen();
    // The screen is switched on and given a frame before its rows are counted and edited.
    debug->UISetActive(true);
    Step(1);
    ASSERT_GT(debug->RowCount(), 10);
    // A row is addressed by its label and takes its value as text. The "30" has to arrive as 30.0
    // in the controller's own field, so an edit works on the running game and not on a copy.
    ASSERT_TRUE(debug->EditText("Swipe Min Distance", "30"));
    EXPECT_FLOAT_EQ(app->swipeMinDistance, 30.0f);
}

} // namespace
