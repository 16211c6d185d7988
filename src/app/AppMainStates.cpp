// AppMain's screen state machine: its edges, the transition callbacks and the
// run hand-off they share (pause, music, mixer snapshot).
#include "app/AppMain.h"

#include "app/AppServices.h"
#include "audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/time/Time.h"

namespace Frostrun {

using Track = sfxMusicController::Track;

// ---------------------------------------------------------------------------
// State machine
// ---------------------------------------------------------------------------

AppMain::State AppMain::TriggerAppState(Command command, bool bPlaySFX) {
    if (bPlaySFX && mSoundBank) mSoundBank->PlaySound(SoundBank::SoundFX::UI_FORWARD);
    return appStateMachine.SwitchState(command);
}

void AppMain::BuildStateMachine() {
    using S = State;
    using C = Command;
    auto edge = [this](S from, C command, S to, void (AppMain::*cb)()) {
        appStateMachine.CreateStateTransition(from, to, command, [this, cb] { (this->*cb)(); });
    };
    edge(S::MainMenu, C::Info, S::Credits, &AppMain::cbCredits);
    edge(S::MainMenu, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::MainMenu, C::Options, S::GameOptionsMM, &AppMain::cbMainMenuToOptions);
    edge(S::MainMenu, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::MainMenu, C::ViewGiftAd, S::Ad, &AppMain::cbViewGiftAd);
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
    edge(S::Ad, C::Resume, S::Game, &AppMain::cbContinueGame);
    edge(S::Ad, C::Done, S::LevelComplete, &AppMain::cbLevelComplete);
    edge(S::Ad, C::Select, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::Ad, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::LevelComplete, C::Back, S::CharSelect, &AppMain::cbLevelCompleteDone);
    edge(S::LevelComplete, C::Gift, S::Gift, &AppMain::cbGift);
    edge(S::LevelComplete, C::ViewGiftAd, S::Ad, &AppMain::cbViewGiftAd);
    edge(S::RateGame, C::Back, S::CharSelect, &AppMain::cbCharSelect);
    edge(S::Debug, C::Back, S::Paused, &AppMain::cbPauseGame);
    edge(S::GameOptions, C::Back, S::Paused, &AppMain::cbOptionsToPause);
    edge(S::GameOptions, C::Done, S::MainMenu, &AppMain::cbMainMenu);
    edge(S::GameOptions, C::Language, S::LanguageSelect, &AppMain::cbLanguageSelect);
    edge(S::GameOptionsMM, C::Back, S::MainMenu, &AppMain::cbOptionsToMainMenu);
    edge(S::GameOptionsMM, C::Done, S::MainMenu, &AppMain::cbOptionsToMainMenu);
    edge(S::GameOptionsMM, C::Language, S::LanguageSelect, &AppMain::cbLanguageSelect);
    edge(S::LanguageSelect, C::Back, S::GameOptionsMM, &AppMain::cbGameOptions);
    edge(S::LanguageSelect, C::Done, S::GameOptions, &AppMain::cbGameOptions);
}

void AppMain::ResetToMainMenu() {
    appStateMachine.ResetState(State::MainMenu);
    PlayMusic(Track::MainMenu);
    PauseGame(false);
}

// ---------------------------------------------------------------------------
// Run hand-off
// ---------------------------------------------------------------------------

void AppMain::PauseGame(bool bPaused) {
    mbPaused = bPaused;
    MoveMixerToSnapshot(bPaused ? SNAPSHOT_PAUSED : SNAPSHOT_UNPAUSED);
    Engine::Time::SetTimeScale(bPaused ? 0.0f : timeScale);
}

void AppMain::MoveMixerToSnapshot(const char* snapshot) {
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

void AppMain::cbCredits() { MoveMixerToSnapshot(SNAPSHOT_PAUSED); }
void AppMain::cbMainMenuToOptions() {}
void AppMain::cbOptionsToMainMenu() {}

void AppMain::cbMainMenu() {
    PauseGame(false);
    PlayMusic(Track::MainMenu);
    MoveMixerToSnapshot(SNAPSHOT_UNPAUSED);
}

void AppMain::cbCharSelect() {
    PauseGame(false);
    PlayMusic(Track::SelectionScreen);
}

void AppMain::cbBoostSpinner() { PlayMusic(Track::SelectionScreen); }

void AppMain::cbLevelSelect() {
    PauseGame(false);
    PlayMusic(Track::SelectionScreen);
}

void AppMain::cbStartNewGame() {
    PauseGame(false);
    mbEnablePlayerControl = true;
    StopAllMusic();
}

void AppMain::cbPauseGame() { PauseGame(true); }
void AppMain::cbUnpauseGame() { PauseGame(false); }
void AppMain::cbGameOptions() {}
void AppMain::cbControlOptions() {}
void AppMain::cbOptionsToPause() {}
void AppMain::cbDebug() {}
void AppMain::cbLanguageSelect() {}
void AppMain::cbTutorialShow() { PauseGame(true); }
void AppMain::cbTutorialHide() { PauseGame(false); }
void AppMain::cbContinueGame() { PauseGame(false); }

void AppMain::cbGameOver() {
    // Endless levels and the tutorial offer the second chance (the run goes on
    // unpaused behind the offer); other levels pause behind an advert.
    PauseGame(false);
}

void AppMain::cbLevelComplete() { PlayMusic(Track::SelectionScreen); }
void AppMain::cbReturnLevelComplete() { PlayMusic(Track::SelectionScreen); }
void AppMain::cbLevelCompleteDone() { cbCharSelect(); }
void AppMain::cbRateGame() { PauseGame(true); }
void AppMain::cbGift() { PauseGame(false); }
void AppMain::cbViewGiftAd() { PauseGame(true); }
void AppMain::cbViewRewardAd() { PauseGame(true); }
void AppMain::cbViewCrossPromoAd() { PauseGame(true); }

} // namespace Frostrun
