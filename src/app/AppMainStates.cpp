// AppMain's screen state machine: its edges, the transition callbacks and the
// run hand-off they share (pause, music, mixer snapshot).
#include "app/AppMain.h"

#include "app/AppServices.h"
#include "audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "content/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/GiftManager.h"
#include "progression/LevelInfo.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/RunHud.h"
#include "app/RunScreens.h"
#include "progression/WorldInfo.h"
#include "ui/uiBoostSpinner.h"
#include "ui/uiCharacterSelect.h"
#include "ui/uiControlOptions.h"
#include "ui/uiCredits.h"
#include "ui/uiCrossPromo.h"
#include "ui/uiDebug.h"
#include "ui/uiLanguageOptions.h"
#include "ui/uiMainMenu.h"
#include "ui/uiRateGame.h"
#include "ui/uiScreenGameOptions.h"
#include "ui/uiWidgetBackground.h"
#include "ui/uiFTUE.h"
#include "ui/uiGameCenterBoard.h"
#include "ui/uiGiftBox.h"
#include "ui/uiGiftButton.h"
#include "ui/uiLevelSelect.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiOverlayDeath.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiTutorialDialog.h"
#include "ui/uiVideoAd.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "toolbox/GameInit.h"

namespace Frostrun {

using Track = sfxMusicController::Track;

// ---------------------------------------------------------------------------
// State machine
// ---------------------------------------------------------------------------

AppMain::State AppMain::TriggerAppState(Command command, bool bPlaySFX) {
    if (bPlaySFX && mSoundBank) mSoundBank->PlaySound(SoundBank::SoundFX::UI_FORWARD);
    // Reporting must come before the switch, since it reads the state being left. After
    // SwitchState the callback may have changed the state again, as cbGameOver and
    // cbLevelCompleteDone do.
    ReportCommand(command);
    return appStateMachine.SwitchState(command);
}

// Each edge ties a state and a command to a target state and one callback. Several edges share a
// callback, so a callback must cope with all the states that lead to it.
void AppMain::BuildStateMachine() {
    using S = State;
    using C = Command;
    // The argument order here reads as "from, on command, to", while CreateStateTransition takes
    // both states before the command. The lambda keeps the member pointer and this, so AppMain
    // must outlive the state machine's use of it.
    auto edge = [this](S from, C command, S to, void (AppMain::*cb)()) {
        appStateMachine.CreateStateTransition(from, to, command, [this, cb] { (this->*cb)(); });
    };
    edge(S::MainMenu, C::Info, S::Credits, &AppMain::cbCredits);
    edge(S::MainMenu, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::MainMenu, C::Options, S::GameOptionsMM, &AppMain::cbMainMenuToOptions);
    edge(S::MainMenu, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::MainMenu, C::ViewGiftAd, S::Ad, &AppMain::cbViewGiftAd);
    // The gift screen can be opened from several places, so it has three ways back: the main menu,
    // the level-complete screen and the character screen. The command sent picks which.
    edge(S::Gift, C::Back, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::Gift, C::BackToLevelComplete, S::LevelComplete, &AppMain::cbReturnLevelComplete);
    edge(S::Gift, C::BackToCharSelect, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::Credits, C::Back, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::CharSelect, C::Select, S::BoostSpinner, &AppMain::cbBoostSpinner);
    edge(S::CharSelect, C::New, S::Game, &AppMain::cbStartNewGame);
    edge(S::CharSelect, C::Back, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::CharSelect, C::Rate, S::RateGame, &AppMain::cbRateGame);
    edge(S::CharSelect, C::ViewCrossPromoAd, S::Ad, &AppMain::cbViewCrossPromoAd);
    edge(S::CharSelect, C::ViewGiftAd, S::Ad, &AppMain::cbViewGiftAd);
    edge(S::CharSelect, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::BoostSpinner, C::Select, S::LevelSelect, &AppMain::cbLevelSelect);
    edge(S::BoostSpinner, C::Back, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::BoostSpinner, C::New, S::Game, &AppMain::cbStartNewGame);
    edge(S::LevelSelect, C::New, S::Game, &AppMain::cbStartNewGame);
    edge(S::LevelSelect, C::Back, S::BoostSpinner, &AppMain::cbBoostSpinner);
    edge(S::Game, C::Pause, S::Paused, &AppMain::cbPauseGame);
    edge(S::Game, C::GameOver, S::GameOver, &AppMain::cbGameOver);
    // Resume leads from Game back to Game, so a run can be continued without passing through the
    // game-over screen.
    edge(S::Game, C::Resume, S::Game, &AppMain::cbContinueGame);
    edge(S::Game, C::Done, S::LevelComplete, &AppMain::cbLevelComplete);
    edge(S::Game, C::Tutorial, S::TutorialDialog, &AppMain::cbTutorialShow);
    edge(S::TutorialDialog, C::Done, S::Game, &AppMain::cbTutorialHide);
    edge(S::Paused, C::Resume, S::Game, &AppMain::cbUnpauseGame);
    edge(S::Paused, C::New, S::Game, &AppMain::cbStartNewGame);
    edge(S::Paused, C::Options, S::GameOptions, &AppMain::cbGameOptions);
    edge(S::Paused, C::Controls, S::ControlOptions, &AppMain::cbControlOptions);
    edge(S::Paused, C::Debug, S::Debug, &AppMain::cbDebug);
    edge(S::Paused, C::Back, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::Paused, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::ControlOptions, C::Back, S::Paused, &AppMain::cbOptionsToPause);
    edge(S::GameOver, C::ViewRewardAd, S::Ad, &AppMain::cbViewRewardAd);
    edge(S::GameOver, C::Resume, S::Game, &AppMain::cbContinueGame);
    edge(S::GameOver, C::New, S::Game, &AppMain::cbStartNewGame);
    edge(S::GameOver, C::Done, S::LevelComplete, &AppMain::cbLevelComplete);
    edge(S::GameOver, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    // The advert state is shared by the reward, gift and cross-promotion adverts and by the plain
    // one after a normal level. How it ends is decided by the command: resume the run, finish the
    // level, go to the character screen or open the gift.
    edge(S::Ad, C::Resume, S::Game, &AppMain::cbContinueGame);
    edge(S::Ad, C::Done, S::LevelComplete, &AppMain::cbLevelComplete);
    edge(S::Ad, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::Ad, C::Gift, S::Gift, &AppMain::cbGift);
    // The target is already CharSelect when the callback runs, and cbLevelCompleteDone relies on
    // that to send Rate or ViewCrossPromoAd from there.
    edge(S::LevelComplete, C::Back, S::CharSelect, &AppMain::cbLevelCompleteDone);
    edge(S::LevelComplete, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::LevelComplete, C::ViewGiftAd, S::Ad, &AppMain::cbViewGiftAd);
    edge(S::RateGame, C::Back, S::CharSelect, &AppMain::cbCharSelect);
    // Returning from the debug screen uses the pause callback, because that one also hides the
    // debug screen and brings the pause menu back.
    edge(S::Debug, C::Back, S::Paused, &AppMain::cbPauseGame);
    edge(S::GameOptions, C::Back, S::Paused, &AppMain::cbOptionsToPause);
    edge(S::GameOptions, C::Done, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::GameOptions, C::Language, S::LanguageSelect, &AppMain::cbLanguageSelect);
    edge(S::GameOptionsMM, C::Back, S::MainMenu, &AppMain::cbOptionsToMainMenu);
    edge(S::GameOptionsMM, C::Done, S::MainMenu, &AppMain::cbOptionsToMainMenu);
    edge(S::GameOptionsMM, C::Language, S::LanguageSelect, &AppMain::cbLanguageSelect);
    // The language screen leads to two options states. cbLanguageSelect sets its ExitCommand so
    // that Back returns to the main menu's options and Done to the pause menu's.
    edge(S::LanguageSelect, C::Back, S::GameOptionsMM, &AppMain::cbGameOptions);
    edge(S::LanguageSelect, C::Done, S::GameOptions, &AppMain::cbGameOptions);
}

// Sets the state directly and then starts the menu music and the clock itself. It leaves the
// screens alone, unlike cbMainMenu.
void AppMain::ResetToMainMenu() {
    appStateMachine.ResetState(State::MainMenu);
    PlayMusic(Track::MainMenu);
    PauseGame(false);
}

// ---------------------------------------------------------------------------
// Run hand-off
// ---------------------------------------------------------------------------

void AppMain::PauseGame(bool bPaused) {
    // The flag, the mixer and the clock change together, so pausing goes through here. The flag
    // stops logic that asks IgnoreExecution, while the time scale stops whatever runs on scaled
    // time.
    mbPaused = bPaused;
    MoveMixerToSnapshot(bPaused ? SNAPSHOT_PAUSED : SNAPSHOT_UNPAUSED);
    // Resuming goes back to timeScale and not to a fixed 1, so a run tuned to another speed keeps
    // it after a pause.
    Engine::Time::SetTimeScale(bPaused ? 0.0f : timeScale);
}

void AppMain::MoveMixerToSnapshot(const char* snapshot) {
    // Sound is optional, and without an audio device the call does nothing.
    if (Engine::AudioDevice* audio = AppServices::Current().audio) audio->Mixer().TransitionToSnapshot(snapshot, 0.0f);
}

void AppMain::PlayMusic(Track track) {
    if (mMusic) mMusic->playTrack(track);
}

void AppMain::StopAllMusic() {
    if (mMusic) mMusic->StopAllTracks();
}

// ---------------------------------------------------------------------------
// Transition callbacks. The screens they show and hide arrive with the screen
// framework; each does here what the game already has: music, clock, mixer.
// ---------------------------------------------------------------------------

void AppMain::cbCredits() {
    if (uiCredits* credits = FindScreen<uiCredits>()) {
        ShowScreen(credits, true);
        credits->ResetScroll();
    }
    // Only the mixer takes the paused setting here: the clock keeps running, and cbMainMenu puts
    // the mixer back on the way out.
    MoveMixerToSnapshot(SNAPSHOT_PAUSED);
}

// The main menu is not hidden, so the options lie over it. That is why cbOptionsToMainMenu only
// has to close them.
void AppMain::cbMainMenuToOptions() { ShowScreen(FindScreen<uiScreenGameOptions>(), true); }

void AppMain::cbOptionsToMainMenu() {
    ShowScreen(FindScreen<uiScreenGameOptions>(), false);
    if (uiMainMenu* menu = FindScreen<uiMainMenu>()) menu->RefreshLocalizedFields(); // the language may have changed
}

// Reached from the pause menu as well as from other menus, so it releases the clock and leaves the
// run each time. LeaveRun checks each part it touches, so it also works when no run is going on.
void AppMain::cbMainMenu() {
    PauseGame(false);
    LeaveRun();
    ShowMenuScreen(FindScreen<uiMainMenu>());
    // The confetti is hidden here on its own, since LeaveRun does not cover it.
    if (RunScreens* screens = Screens())
        if (uiWidgetAnimatedFX* confetti = screens->Confetti()) confetti->HideConfetti();
    SetBackground(true);
    ShowLoadingText(false);
    PlayMusic(Track::MainMenu);
    MoveMixerToSnapshot(SNAPSHOT_UNPAUSED);
}

// Reached from menus, the pause menu, game over and adverts, so it closes the advert and cleans up
// the run whichever way it came. ShowMenuScreen does not list the video advert, which is why that
// is hidden separately.
void AppMain::cbCharSelect() {
    ShowScreen(FindScreen<uiVideoAd>(), false);
    LeaveRun();
    PauseGame(false);
    PlayMusic(Track::SelectionScreen);
    ShowMenuScreen(FindScreen<uiCharacterSelect>());
    SetBackground(false); // the character stage is the backdrop
}

void AppMain::cbBoostSpinner() {
    PlayMusic(Track::SelectionScreen);
    // ShowMenuScreen covers the menus only, so the run's level-complete screen has to be closed by
    // hand.
    if (RunScreens* screens = Screens()) ShowScreen(screens->LevelComplete(), false);
    ShowMenuScreen(FindScreen<uiBoostSpinner>());
    SetBackground(false); // after the character screen has put it back
}

void AppMain::cbLevelSelect() {
    ShowScreen(FindScreen<uiVideoAd>(), false);
    LeaveRun();
    PauseGame(false);
    uiLevelSelect* levelSelect = FindScreen<uiLevelSelect>();
    ShowMenuScreen(levelSelect);
    if (levelSelect) {
        // The handler is set again on each visit, replacing the earlier one, and before Reset
        // prepares the screen. It only sets the current level; the New command then starts the
        // run.
        levelSelect->LevelSelectEvent = [this](int worldId, int levelId) { SetCurrentWorldAndLevel(worldId, levelId); };
        levelSelect->Reset();
    }
    PlayMusic(Track::SelectionScreen);
}

// Starts a run from the menus, the pause menu or game over. The order matters: screens away,
// controller active, everything reset, and only then the course started.
void AppMain::cbStartNewGame() {
    GameWorld* world = gameWorld();
    // Passing null hides every menu and shows none.
    ShowMenuScreen(nullptr);
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->PauseMenu(), false);
        ShowScreen(screens->GameOverScreen(), false);
        ShowScreen(screens->LevelComplete(), false);
        // The death overlay is active only on endless levels. Without a controller it is switched
        // off.
        if (uiOverlayDeath* death = screens->DeathOverlay())
            death->gameObject()->SetActive(world && world->IsCurrentWorldLevelEndless());
    }
    // LeaveRun switched the controller's object off, so it must be active again before RestartGame
    // and StartCourse use it.
    if (world) world->gameObject()->SetActive(true);
    if (world && world->Hud()) world->Hud()->EnableGameHUD(true);
    SetBackground(false);
    RestartGame();
    // Comes after RestartGame, which resets the treadmill and the segments and would undo a course
    // already begun.
    if (world) world->StartCourse();
    StopAllMusic();
}

// Serves both a pause during play and the return from the debug screen, so it hides the debug
// screen in either case.
void AppMain::cbPauseGame() {
    if (GameWorld* world = gameWorld(); world && world->Hud()) world->Hud()->EnableGameHUD(false);
    if (RunScreens* screens = Screens()) {
        if (uiDebug* debug = screens->DebugScreen()) debug->gameObject()->SetActive(false);
        ShowScreen(screens->PauseMenu(), true);
        // The buttons are worked out again each time the menu is shown, because they depend on
        // which screens can be found at that moment.
        if (uiPauseMenu* pause = screens->PauseMenu()) OfferPauseButtons(*pause);
    }
    PauseGame(true);
}

void AppMain::cbUnpauseGame() {
    if (RunScreens* screens = Screens()) ShowScreen(screens->PauseMenu(), false);
    if (GameWorld* world = gameWorld(); world && world->Hud()) world->Hud()->EnableGameHUD(true);
    // The clock starts last, once the menu is gone and the HUD is back.
    PauseGame(false);
}

// Opened from the pause menu or on the way back from the language screen, so it closes both before
// showing the options. The game stays paused, since nothing here touches the clock.
void AppMain::cbGameOptions() {
    ShowScreen(FindScreen<uiLanguageOptions>(), false);
    if (RunScreens* screens = Screens()) ShowScreen(screens->PauseMenu(), false);
    ShowScreen(FindScreen<uiScreenGameOptions>(), true);
}
void AppMain::cbControlOptions() {
    if (RunScreens* screens = Screens()) ShowScreen(screens->PauseMenu(), false);
    ShowScreen(FindScreen<uiControlOptions>(), true);
}
// Shared by the general options and the controls, so it hides both; hiding the one that is not
// open does no harm here.
void AppMain::cbOptionsToPause() {
    ShowScreen(FindScreen<uiScreenGameOptions>(), false);
    ShowScreen(FindScreen<uiControlOptions>(), false);
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->PauseMenu(), true);
        if (uiPauseMenu* pause = screens->PauseMenu()) OfferPauseButtons(*pause);
    }
}
// Run from the paused state and leaves it paused. The debug screen is switched through its game
// object, and cbPauseGame and LeaveRun switch it off the same way.
void AppMain::cbDebug() {
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->PauseMenu(), false);
        if (uiDebug* debug = screens->DebugScreen()) debug->gameObject()->SetActive(true);
    }
    if (GameWorld* world = gameWorld(); world && world->Hud()) world->Hud()->EnableGameHUD(false);
}
void AppMain::cbLanguageSelect() {
    uiLanguageOptions* languages = FindScreen<uiLanguageOptions>();
    if (languages)
        languages->ExitCommand = appStateMachine.PreviousState() == State::GameOptionsMM ? Command::Back : Command::Done;
    ShowScreen(languages, true);
    ShowScreen(FindScreen<uiScreenGameOptions>(), false);
}
void AppMain::cbTutorialShow() {
    // Stops the clock before the dialog appears, so the run stands still while the player reads.
    // cbTutorialHide takes the two steps back in reverse order.
    PauseGame(true);
    if (RunScreens* screens = Screens()) ShowScreen(screens->TutorialDialog(), true);
}
void AppMain::cbTutorialHide() {
    if (RunScreens* screens = Screens()) ShowScreen(screens->TutorialDialog(), false);
    PauseGame(false);
}

// Resumes the same run after game over or an advert. Unlike cbStartNewGame it does not call
// RestartGame, so the course and the main metrics are not reset here.
void AppMain::cbContinueGame() {
    // Only the waypoint set is reset; the main set, which holds the lives, is not touched by this
    // call.
    if (mMetrics) mMetrics->ResetMetrics(GameMetrics::MetricContainer::WAYPOINT, false);
    GameWorld* world = gameWorld();
    if (RunScreens* screens = Screens()) ShowScreen(screens->GameOverScreen(), false);
    ShowScreen(FindScreen<uiVideoAd>(), false);
    if (world && world->Hud()) {
        world->Hud()->EnableGameHUD(true);
        world->Hud()->ResetHud();
    }
    PauseGame(false);
    // The controller continues last, after the screens are closed, the HUD reset and the clock
    // running again.
    if (world) world->ContinueGame();
}

void AppMain::cbGameOver() {
    GameWorld* world = gameWorld();
    // The extra-try offer is for endless levels and for a player who has not finished the first
    // tutorial. Everyone else takes this branch.
    if (world && !world->IsCurrentWorldLevelEndless() && world->PlayedFirstTimeTutorial()) {
        // No offer on a normal level once the tutorial is played: an advert without a
        // reward, and then (or at once, without adverts) the character screen.
        uiVideoAd* ad = OffersVideoAds() ? FindScreen<uiVideoAd>() : nullptr;
        if (!ad) {
            // The state is already GameOver here, so Select follows the edge to the character
            // screen, and ReportCommand logs the lost run on the way. The return keeps the offer
            // below from opening on top.
            TriggerAppState(Command::Select, false);
            return;
        }
        // The game is held while the advert is up. The state remains GameOver, since this path
        // sends no command.
        PauseGame(true);
        ShowVideoAdScreen(*ad);
        ad->StartAd(uiVideoAd::AdRewardType::NONE, "");
        return;
    }
    PauseGame(false);
    HideRunHud();
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->GameOverScreen(), true);
        // The dialog is built after it is shown, so its content fits the run that has just ended.
        if (uiGameOverExtraTry* offer = screens->GameOverScreen()) offer->BuildDialog();
    }
}

// Reached from the run itself, from game over and from an advert, so it also hides the screens of
// the last two.
void AppMain::cbLevelComplete() {
    HideRunHud();
    // Has to run before the screen is filled, as the labels and scores below are read from
    // mLastResult.
    ScoreCompletedLevel();
    ShowScreen(FindScreen<uiVideoAd>(), false);
    RunScreens* screens = Screens();
    if (screens) ShowScreen(screens->GameOverScreen(), false);
    if (uiLevelCompleteScreen* complete = screens ? screens->LevelComplete() : nullptr) {
        ShowScreen(complete, true);
        // Reset comes before SetLabels and SetScores, so that it cannot clear what they write.
        complete->Reset();
        if (uiGiftButton* gift = complete->gameObject()->GetComponentInChildren<uiGiftButton>(true)) gift->RefreshGiftButton();
        if (mLastResult) {
            // The level is looked up by the ids stored in the result. If the map does not know it,
            // the name is left blank and the thresholds and trophy score are passed as zeros.
            const LevelInfo* level = mGameMap ? mGameMap->GetLevel(mLastResult->level.WorldId, mLastResult->level.LevelId) : nullptr;
            const WorldInfo* worldInfo = mGameMap ? mGameMap->GetWorld(mLastResult->level.WorldId) : nullptr;
            complete->SetLabels(worldInfo ? worldInfo->Name() : "", level ? level->Name() : "", mLastResult->level.LevelId);
            complete->SetScores(mLastResult->score, level ? level->StarLevels() : std::array<int32_t, 3>{},
                                level ? level->TrophyScore() : 0, mLastResult->bNewHighScore, mLastResult->previousHighScore);
        }
    }
    PlayMusic(Track::SelectionScreen);
}

// Banks and stores the finished run, so it must run once per completion: a second call would bank
// the same coins again. Without a controller or metrics nothing is scored and mLastResult is left
// unchanged.
void AppMain::ScoreCompletedLevel() {
    GameWorld* world = gameWorld();
    if (!world || !mMetrics) return;
    using MC = GameMetrics::MetricContainer;
    const WorldAndLevel wl = world->CurrentWorldAndLevel();
    const LevelInfo* level = mGameMap ? mGameMap->GetLevel(wl.WorldId, wl.LevelId) : nullptr;
    // The counters grow in the waypoint set during a run. They are copied into the main set first,
    // because score and coins are read from there just below.
    mMetrics->CopyMetrics(MC::MAIN, MC::WAYPOINT);
    const int score = mMetrics->GetValue<int>(MC::MAIN, "Score");
    const int coins = mMetrics->GetValue<int>(MC::MAIN, "Coins");
    world->BankCoins(coins);
    LevelHighScore previous;
    // The old best is read before SetHighScore can replace it. With a stored 500 and a score of
    // 700, previousScore is 500 while the new entry is 700. A level without a record gives 0.
    const int previousScore = mMetrics->HighScores().GetHighScore(wl.WorldId, wl.LevelId, previous) ? previous.Score : 0;
    const bool bNewHighScore = mMetrics->HighScores().SetHighScore(wl.WorldId, wl.LevelId, score);
    mLastResult = {wl, score, coins, previousScore, bNewHighScore, level ? level->GetStarLevel(score) : 0,
                   level && level->HasTrophy(score)};
    // Saved after the coins and the high score are in, so that both belong to the state being
    // saved.
    mMetrics->SaveUserMetrics();
    Engine::Log::Info("Level complete: world " + std::to_string(wl.WorldId) + " level " + std::to_string(wl.LevelId) +
                      ", score " + std::to_string(score) + ", coins " + std::to_string(coins) +
                      (bNewHighScore ? ", new high score" : ""));
    // Worked out before the played mark is set below, since afterwards the condition would be
    // false. All three parts are needed: a known level, a player who has not finished the
    // tutorial, and the tutorial's tag.
    const bool bFirstTutorial = level && !world->PlayedFirstTimeTutorial() && level->Tag() == GameWorld::LEVEL_TUTORIAL_TAG;
    if (bFirstTutorial) {
        world->SetPlayedFirstTimeTutorial(true);
        if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
        // The gift countdown starts with the first finished tutorial, so replaying the tutorial
        // does not start it again here.
        if (mGiftManager) mGiftManager->StartCountdownTimer();
    }
    // Last, because it reads mLastResult, and the game service's runScore reads the main set
    // filled above.
    ReportCompletedLevel(bFirstTutorial);
}

// Brings the level-complete screen back after a gift just as it was. It must not go through
// cbLevelComplete, which would score the run and bank its coins a second time.
void AppMain::cbReturnLevelComplete() {
    HideRunHud();
    ShowScreen(FindScreen<uiGiftBox>(), false);
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->GameOverScreen(), false);
        ShowScreen(screens->LevelComplete(), true);
    }
    PlayMusic(Track::SelectionScreen);
}

// Runs on leaving the level-complete screen, when the state is already CharSelect. It picks one of
// three ways on: the rating prompt, the cross-promotion or the character screen.
void AppMain::cbLevelCompleteDone() {
    using MC = GameMetrics::MetricContainer;
    if (RunScreens* screens = Screens())
        if (uiWidgetAnimatedFX* confetti = screens->Confetti()) confetti->HideConfetti();
    // The zeros stay when there are no metrics or no init data. If only the init data is missing,
    // needed is 0 and any session count is enough for the prompt.
    int rated = 0, rateSessions = 0, crossPromo = 0, needed = 0;
    if (mMetrics) {
        rated = mMetrics->GetValue<int>(MC::MAIN, "GameRated");
        rateSessions = mMetrics->GetValue<int>(MC::MAIN, "RateSessionsWon");
        crossPromo = mMetrics->GetValue<int>(MC::MAIN, "PlayCrossPromoCount");
    }
    if (mGameInit) mGameInit->GetGameInitValue("RateGameSessionsPlayed", needed);
    // Without the rating prompt or the cross-promotion screen the decision falls
    // through to the character screen.
    const bool bRate = rated == 0 && rateSessions >= needed && HasScreenFor(State::RateGame);
    // Rating goes first, so the cross-promotion is considered only when the prompt is not shown.
    // Its counter must be above 2, so 3 is the first value that passes. With rated 0, needed 5 and
    // 5 sessions won, the prompt wins even if the counter is 3.
    const bool bCrossPromo = !bRate && crossPromo > 2 && HasCrossPromoScreen();
    if (bRate) {
        TriggerAppState(Command::Rate, false);
    } else if (bCrossPromo) {
        TriggerAppState(Command::ViewCrossPromoAd, false);
    } else {
        // Called directly and not by a command, because the state has already arrived at
        // CharSelect and only the callback's work is left.
        cbCharSelect();
    }
    // Only once the run is cleaned up (cbCharSelect did), and before another starts.
    if (mbDeleteObjectsAfterLevel && mObjectPool) mObjectPool->DestroyAll();
    // Without a character screen the player would be stuck here, so the next level is set up at
    // once. It comes after DestroyAll so that the pool is not emptied under the new run.
    if (!bRate && !bCrossPromo && !HasScreenFor(State::CharSelect)) PlayOn();
}

void AppMain::cbRateGame() {
    // The rating prompt is switched through its game object and not ShowScreen; ShowMenuScreen
    // closes it the same way.
    if (uiRateGame* rate = FindScreen<uiRateGame>()) rate->gameObject()->SetActive(true);
    if (RunScreens* screens = Screens()) ShowScreen(screens->LevelComplete(), false);
    PauseGame(true);
}
void AppMain::cbGift() {
    ShowScreen(FindScreen<uiVideoAd>(), false);
    // The gift screen may follow an advert, which had paused the game, so the clock is released
    // here.
    PauseGame(false);
    if (GameWorld* world = gameWorld(); world && world->Hud()) world->Hud()->EnableGameHUD(false);
    // Hidden and not reset, so cbReturnLevelComplete can show the same result again.
    if (RunScreens* screens = Screens()) ShowScreen(screens->LevelComplete(), false);
    ShowMenuScreen(FindScreen<uiGiftBox>());
    SetBackground(false);
}
// Can be opened from the main menu, the character screen or the level-complete screen, so all
// three are hidden whichever it was.
void AppMain::cbViewGiftAd() {
    PauseGame(true);
    ShowScreen(FindScreen<uiMainMenu>(), false);
    ShowScreen(FindScreen<uiCharacterSelect>(), false);
    if (RunScreens* screens = Screens()) ShowScreen(screens->LevelComplete(), false);
    if (uiVideoAd* ad = FindScreen<uiVideoAd>()) {
        ShowVideoAdScreen(*ad);
        ad->StartAd(uiVideoAd::AdRewardType::COIN_GIFT, REWARD_AD_ZONE);
    }
}
// The advert offered on the game-over screen, with an extra life as its reward. ShowVideoAdScreen
// closes that screen.
void AppMain::cbViewRewardAd() {
    PauseGame(true);
    ShowScreen(FindScreen<uiMainMenu>(), false);
    GameWorld* world = gameWorld();
    if (uiVideoAd* ad = FindScreen<uiVideoAd>()) {
        ShowVideoAdScreen(*ad);
        ad->StartAd(uiVideoAd::AdRewardType::EXTRA_LIFE, world && world->IsCurrentWorldLevelEndless() ? REWARD_AD_ZONE : "");
    }
}

// The death overlay is hidden together with the HUD, so it cannot stay on top of the screen that
// follows.
void AppMain::HideRunHud() {
    if (GameWorld* world = gameWorld(); world && world->Hud()) {
        world->Hud()->EnableGameHUD(false);
        world->Hud()->ShowDeathOverlay(false);
    }
}

// Common to the advert paths: the run's HUD and the game-over offer go before the advert appears.
// Callers pause the game themselves and then call StartAd.
void AppMain::ShowVideoAdScreen(uiVideoAd& screen) {
    HideRunHud();
    if (RunScreens* screens = Screens()) ShowScreen(screens->GameOverScreen(), false);
    ShowScreen(&screen, true);
}
void AppMain::cbViewCrossPromoAd() {
    // Shares the Ad state with the video adverts but uses its own screen, which is in the
    // ShowMenuScreen list and closes with the other menus.
    PauseGame(true);
    if (RunScreens* screens = Screens()) ShowScreen(screens->LevelComplete(), false);
    ShowMenuScreen(FindScreen<uiCrossPromo>());
}

// Out of a run into the menus: the course goes back to the pool, the run
// controller stops, and the HUD and its countdown are gone.
void AppMain::LeaveRun() {
    // Fetched once at the top and used to the end. Each step checks for null, so this can be
    // called when no run is active or only some screens exist.
    GameWorld* world = gameWorld();
    if (RunScreens* screens = Screens()) {
        ShowScreen(screens->PauseMenu(), false);
        ShowScreen(screens->GameOverScreen(), false);
        ShowScreen(screens->LevelComplete(), false);
        ShowScreen(screens->TutorialDialog(), false);
        if (uiFTUE* ftue = screens->FTUEOverlay()) ftue->gameObject()->SetActive(false);
        if (uiDebug* debug = screens->DebugScreen()) debug->gameObject()->SetActive(false);
    }
    if (world && world->Hud()) {
        world->Hud()->ResetCountdown();
        world->Hud()->EnableGameHUD(false);
        world->Hud()->ShowDeathOverlay(false);
    }
    // Clean-up happens while the controller's object is still active; switching it off is the last
    // step. cbStartNewGame turns it on again.
    CleanUpLevel();
    if (world) world->gameObject()->SetActive(false);
}

// The character screen comes with the menus. Until then a finished run plays
// on: after the tutorial the main level, else the level just played once more.
void AppMain::PlayOn() {
    GameWorld* world = gameWorld();
    const LevelInfo* level = world ? world->CurrentLevelInfo() : nullptr;
    // A missing controller or an unknown level also goes to PlayLevel, which picks the level by
    // tag and logs an error if there is none. After a first tutorial the played mark is already
    // set, so PlayLevel picks the main level.
    if (!world || !level || level->Tag() == GameWorld::LEVEL_TUTORIAL_TAG) PlayLevel();
    else SetCurrentWorldAndLevel(world->CurrentWorldAndLevel().WorldId, world->CurrentWorldAndLevel().LevelId);
}

// The pause menu offers only ways that lead somewhere: the options, controls,
// level select and main menu come with their screens; the tuning screen is a
// developer's (--developer).
void AppMain::OfferPauseButtons(uiPauseMenu& pause) const {
    auto offer = [](Engine::UiButton* button, bool bOn) {
        // A menu may lack a button, and a null one is skipped.
        if (button) button->gameObject()->SetActive(bOn);
    };
    offer(pause.btnOptions, HasScreenFor(State::GameOptions));
    offer(pause.btnControlOptions, HasScreenFor(State::ControlOptions));
    // The level-select button depends on the character screen, because Select from Paused leads to
    // CharSelect and level select is only reached from there.
    offer(pause.btnLevelSelect, HasScreenFor(State::CharSelect));
    offer(pause.btnExit, HasScreenFor(State::MainMenu));
    pause.ShowDebugButton(AppServices::Current().bDeveloper);
}

// Accepts null, so callers can pass the result of FindScreen or a RunScreens getter without
// checking it first.
void AppMain::ShowScreen(uiBASE* screen, bool bShow) {
    if (screen) screen->UISetActive(bShow);
}

// Tells whether a state can show anything, so buttons and transitions that would lead to an empty
// screen can be left out. States not listed, such as Game and Paused, give false.
bool AppMain::HasScreenFor(State state) const {
    switch (state) {
    case State::MainMenu: return FindScreen<uiMainMenu>() != nullptr;
    case State::GameOptions:
    case State::GameOptionsMM: return FindScreen<uiScreenGameOptions>() != nullptr;
    case State::ControlOptions: return FindScreen<uiControlOptions>() != nullptr;
    case State::LanguageSelect: return FindScreen<uiLanguageOptions>() != nullptr;
    case State::Credits: return FindScreen<uiCredits>() != nullptr;
    case State::RateGame: return FindScreen<uiRateGame>() != nullptr;
    case State::CharSelect: return FindScreen<uiCharacterSelect>() != nullptr;
    case State::BoostSpinner: return FindScreen<uiBoostSpinner>() != nullptr;
    case State::LevelSelect: return FindScreen<uiLevelSelect>() != nullptr;
    case State::Gift: return FindScreen<uiGiftBox>() != nullptr;
    case State::Ad: return OffersVideoAds() || HasCrossPromoScreen(); // both share the advert state
    default: return false;
    }
}

bool AppMain::HasCrossPromoScreen() const { return FindScreen<uiCrossPromo>() != nullptr; }
// Adverts need both a working advert service and a screen to show them on. cbGameOver goes
// straight on when either is missing.
bool AppMain::OffersVideoAds() const { return Adverts() && FindScreen<uiVideoAd>(); }

// Menus replace each other: the one shown, and every other menu screen hidden.
void AppMain::ShowMenuScreen(uiBASE* screen) {
    uiBASE* menus[] = {FindScreen<uiMainMenu>(),    FindScreen<uiScreenGameOptions>(), FindScreen<uiLanguageOptions>(),
                       FindScreen<uiCredits>(),     FindScreen<uiControlOptions>(),    FindScreen<uiCharacterSelect>(),
                       FindScreen<uiBoostSpinner>(), FindScreen<uiLevelSelect>(),     FindScreen<uiGiftBox>(),
                       FindScreen<uiCrossPromo>(),
                       FindScreen<uiGameCenterBoard>()}; // the board sits over the main menu and goes with it
    // The chosen screen is skipped so it is not closed and reopened, and hidden menus are skipped
    // so they get no second hide call. The video advert and the run's own screens are not in the
    // list, so callers close those themselves.
    for (uiBASE* menu : menus)
        if (menu && menu != screen && menu->gameObject()->ActiveSelf()) ShowScreen(menu, false);
    // The rating prompt is not in the array because it is switched through its game object, as
    // cbRateGame does.
    if (uiRateGame* rate = FindScreen<uiRateGame>()) rate->gameObject()->SetActive(false);
    ShowScreen(screen, true);
}

// Only the child named uiBackground is switched, so the canvas and its other children keep their
// state. A missing canvas or child is ignored.
void AppMain::SetBackground(bool bOn) {
    if (Engine::GameObject* background = gameObject()->GetScene().Find(UI_CANVAS_PATH))
        if (Engine::GameObject* b = background->FindChild("uiBackground")) b->SetActive(bOn);
}

void AppMain::ShowLoadingText(bool bShow) {
    if (Engine::GameObject* canvas = gameObject()->GetScene().Find(UI_CANVAS_PATH))
        if (uiWidgetBackground* widget = canvas->GetComponentInChildren<uiWidgetBackground>(true)) widget->ShowLoading(bShow);
}

} // namespace Frostrun
