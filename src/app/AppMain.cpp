#include "app/AppMain.h"

#include "app/AppServices.h"
#include "app/PlayerPrefUtils.h"
#include "app/TuningManager.h"
#include "audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "rider/InputMapper.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;
using Track = sfxMusicController::Track;

AppMain* AppMain::global = nullptr;

AppMain::AppMain() { SetTicks(Engine::Tick::LateUpdate); }

AppMain::~AppMain() {
    if (global == this) global = nullptr;
}

void AppMain::ReadFields(const Engine::Json& fields) {
    swipeMinDistance = Engine::JsonReader::GetFloat(fields, "swipeMinDistance", swipeMinDistance);
    swipeAllowedVariance = Engine::JsonReader::GetFloat(fields, "swipeAllowedVariance", swipeAllowedVariance);
    timeScale = Engine::JsonReader::GetFloat(fields, "timeScale", timeScale);
    ShowJumpGraph = Engine::JsonReader::GetBool(fields, "ShowJumpGraph", ShowJumpGraph);
    ShowPlayerPosition = Engine::JsonReader::GetBool(fields, "ShowPlayerPosition", ShowPlayerPosition);
}

Platform::PreferenceStore* AppMain::Prefs() const { return AppServices::Current().prefs; }
Platform::DataFolder* AppMain::Data() const { return AppServices::Current().dataFolder; }

// ---------------------------------------------------------------------------
// Creation and start-up
// ---------------------------------------------------------------------------

void AppMain::Awake() {
    if (global && global != this) {
        // A second controller brought in by a scene load: the first one stays.
        Engine::Log::Info("AppMain: a controller already exists, destroying the new copy");
        gameObject()->GetScene().Destroy(gameObject());
        return;
    }
    global = this;
    gameObject()->GetScene().DontDestroyOnLoad(gameObject());
    Init();
}

void AppMain::Init() {
    AppServices& services = AppServices::Current();
    PlayerPrefUtils::Bind({services.prefs, services.audio ? &services.audio->Mixer() : nullptr, nullptr, nullptr});

    // 7. Cap the frame rate.
    Engine::Time::SetTargetFrameRate(60);

    // 13. The input mapper on our own object.
    mInputMapping = gameObject()->GetComponent<InputMapper>();
    mSoundBank = gameObject()->GetComponentInChildren<SoundBank>(true);
    mMusic = gameObject()->GetComponentInChildren<sfxMusicController>(true);

    // 15. A first launch stores low-power mode off before anything reads it.
    if (Platform::PreferenceStore* prefs = Prefs()) {
        if (!prefs->HasKey(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD))
            prefs->SetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, 0);
    }

    // 16. Built-in texts, so that texts exist before any download.
    {
        std::optional<std::string> text = Engine::Resources::LoadText(LOCALIZATION_ASSET);
        std::optional<Engine::Json> json;
        if (text) json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
        LoadLocalizationDB(json ? &*json : nullptr);
    }

    // 17. Game data.
    InitServerManifest();

    // 18. The rider and the treadmill, when the scene has them.
    Engine::Scene& scene = gameObject()->GetScene();
    if (Engine::GameObject* player = scene.FindWithTag("Player")) mPlayer = player->Id();
    if (Engine::GameObject* treadmill = scene.FindWithTag("InfiniteTreadmill")) mInfiniteTreadmill = treadmill->Id();

    // 19-20. The screen state machine, put into the main menu.
    BuildStateMachine();
    ResetToMainMenu();

    // 22. Tuning values, ending with the saved tuning file.
    SetupTuningVariables();
    mbInitialised = true;
}

void AppMain::Start() {
    AudioInit();
    ApplyFrameRateCap();
}

void AppMain::ApplyFrameRateCap() {
    Platform::PreferenceStore* prefs = Prefs();
    bool bLowPower = prefs && prefs->GetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, 0) == 1;
    SetLowPowerMode(bLowPower);
}

void AppMain::SetLowPowerMode(bool bOn) { Engine::Time::SetTargetFrameRate(bOn ? -1 : 60); }

void AppMain::AudioInit() {
    Platform::PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    using P = PlayerPrefUtils;
    if (!prefs->HasKey(P::MUSIC_MUTED_PLAYERPREF_FIELD) || !prefs->HasKey(P::SFX_MUTED_PLAYERPREF_FIELD) ||
        !prefs->HasKey(P::SFX_VOL_PLAYERPREF_FIELD) || !prefs->HasKey(P::MUSIC_VOL_PLAYERPREF_FIELD)) {
        PlayerPrefUtils::SetAudioDefaults();
        return;
    }
    Engine::AudioDevice* audio = AppServices::Current().audio;
    if (!audio) return;
    Engine::AudioMixer& mixer = audio->Mixer();
    mixer.SetFloat(SFX_MIXER_VOL, prefs->GetInt(P::SFX_MUTED_PLAYERPREF_FIELD) == 1
                                      ? VOL_OFF_DB
                                      : prefs->GetFloat(P::SFX_VOL_PLAYERPREF_FIELD));
    mixer.SetFloat(MUSIC_MIXER_VOL, prefs->GetInt(P::MUSIC_MUTED_PLAYERPREF_FIELD) == 1
                                        ? VOL_OFF_DB
                                        : prefs->GetFloat(P::MUSIC_VOL_PLAYERPREF_FIELD));
}

std::string AppMain::GetLocString(std::string_view key) const {
    if (!mLocStringDB) return "::" + std::string(key);
    return mLocStringDB->GetLocalizedString(key);
}

void AppMain::LoadLocalizationDB(const Engine::Json* locDB) {
    mLocStringDB = std::make_unique<LocalizationDatabase>(locDB);
    PlayerPrefUtils::Bindings bindings = PlayerPrefUtils::Bound();
    bindings.localization = mLocStringDB.get();
    PlayerPrefUtils::Bind(bindings);

    Platform::PreferenceStore* prefs = Prefs();
    std::optional<LocalizationDatabase::Languages> stored;
    if (prefs && prefs->HasKey(PlayerPrefUtils::CURR_SELECTED_LANG))
        stored = Tinmoth::Toolbox::ParseLanguage(prefs->GetString(PlayerPrefUtils::CURR_SELECTED_LANG));
    if (stored) {
        mLocStringDB->CurrentLanguage = *stored;
    } else {
        // Missing, or not one of the six names: derive it from the device again.
        PlayerPrefUtils::SetDefaultLanguage();
    }
    mLocStringDB->LocStringFormatting = LocalizationDatabase::Formatting::LOWERCASE;
}

void AppMain::InitServerManifest() {
    // Without a game-data server client the data always comes from the
    // built-in assets; the chain goes straight on.
    InitGameDataFromManifest();
}

void AppMain::InitGameDataFromManifest() { LoadGameData(); }

void AppMain::LoadGameData() {
    std::optional<std::string> text = Engine::Resources::LoadText(LOCALIZATION_ASSET);
    std::optional<Engine::Json> json;
    if (text) json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
    LoadLocalizationDB(json ? &*json : nullptr);
}

void AppMain::DeleteUserData() {
    Platform::DataFolder* data = Data();
    if (data && data->Exists("metrics.bin")) data->Delete("metrics.bin");
}

void AppMain::ResetGameData() {
    DeleteUserData();
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0);
    PlayerPrefUtils::ResetPlayerPrefsToDefault();
}

Engine::GameObject* AppMain::Player() const { return gameObject()->GetScene().Resolve(mPlayer); }
Engine::GameObject* AppMain::InfiniteTreadmill() const { return gameObject()->GetScene().Resolve(mInfiniteTreadmill); }

// ---------------------------------------------------------------------------
// Life-cycle events
// ---------------------------------------------------------------------------

void AppMain::LateUpdate() {
    // A flick counts for one frame only.
    if (mInputMapping) {
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_HORIZONTAL, 0.0f);
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_VERTICAL, 0.0f);
    }
}

void AppMain::OnApplicationPause(bool bPause) {
    if (!mbInitialised) return;
    if (bPause && GetCurrentUIState() == State::Game) TriggerAppState(Command::Pause, false);
    // Settings reach the disk before the system may kill a suspended game.
    if (bPause)
        if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
}

void AppMain::OnApplicationQuit() {
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
}

void AppMain::OnDestroy() {
    if (global == this) global = nullptr;
}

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
    mPaused = bPaused;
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
    mEnablePlayerControl = true;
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

// ---------------------------------------------------------------------------
// Tuning
// ---------------------------------------------------------------------------

void AppMain::SetupTuningVariables() {
    mTuningManager = std::make_unique<TuningManager>(Data());
    TuningManager& t = *mTuningManager;
    auto on = [this](const char* name) { return mTuningManager->GetValue(name) == 1.0f; };
    using K = TuningKind;

    auto rereadSwipe = [this] {
        swipeMinDistance = mTuningManager->GetValue("Swipe Min Distance");
        swipeAllowedVariance = mTuningManager->GetValue("Swipe Variance");
    };
    t.AddTuningVariable("Swipe Min Distance", swipeMinDistance, rereadSwipe);
    t.AddTuningVariable("Swipe Variance", swipeAllowedVariance, rereadSwipe);
    t.AddTuningVariable("Display Jump Graph", ShowJumpGraph ? 1.0f : 0.0f,
                        [this, on] { ShowJumpGraph = on("Display Jump Graph"); });
    t.AddTuningVariable("Display Player Grid Pos", ShowPlayerPosition ? 1.0f : 0.0f,
                        [this, on] { ShowPlayerPosition = on("Display Player Grid Pos"); });
    t.AddTuningVariable("Delete User Data", 0.0f, [this] { DeleteUserData(); }, K::Action);
    t.AddTuningVariable("Score All Levels", 0.0f, TuningCallback{});
    t.AddTuningVariable("Delete All After Level", mbDeleteObjectsAfterLevel ? 1.0f : 0.0f,
                        [this, on] { mbDeleteObjectsAfterLevel = on("Delete All After Level"); });
    Platform::PreferenceStore* prefs = Prefs();
    float played = prefs ? static_cast<float>(prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0)) : 0.0f;
    t.AddTuningVariable("Set Played Tutorial", played, [this] {
        if (Platform::PreferenceStore* p = Prefs())
            p->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, static_cast<int>(mTuningManager->GetValue("Set Played Tutorial")));
    }, K::Action); // a saved file would otherwise undo the player's finished tutorial at every launch
    t.AddTuningVariable("Toggle Save Gift Time", mbToggleGiftTime ? 1.0f : 0.0f,
                        [this, on] { mbToggleGiftTime = on("Toggle Save Gift Time"); });
    t.AddTuningVariable("Reset Achievements", mbResetAchievements ? 1.0f : 0.0f,
                        [this, on] { mbResetAchievements = on("Reset Achievements"); },
                        K::Action); // loading a file saved with it on would wipe earned achievements
    t.AddTuningVariable("Free Boost Spins", mbDebugFreeSpin ? 1.0f : 0.0f,
                        [this, on] { mbDebugFreeSpin = on("Free Boost Spins"); });
    t.AddTuningVariable("Tune Swipe Vel", mSwipeMaxVelocity,
                        [this] { mSwipeMaxVelocity = mTuningManager->GetValue("Tune Swipe Vel"); });

    t.LoadTuningFile(TuningManager::TUNING_SAVEFILE);
}

} // namespace Frostrun
