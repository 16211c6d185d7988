#include "app/AppMain.h"

#include <algorithm>

#include "app/AppServices.h"
#include "app/TuningManager.h"
#include "audio/SoundBank.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "content/ObjectPool.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/GiftManager.h"
#include "progression/LevelInfo.h"
#include "progression/SimpleGameTimer.h"
#include "progression/UnlockList.h"
#include "progression/WorldInfo.h"
#include "rider/InputMapper.h"
#include "rider/PointScale.h"
#include "run/GameMetrics.h"
#include "server/Manifest.h"
#include "server/Server.h"
#include "services/NotificationManagerAndroid.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;
using Track = sfxMusicController::Track;

AppMain* AppMain::global = nullptr;

AppMain::AppMain() { SetTicks(Engine::Tick::LateUpdate); }

AppMain::~AppMain() { ReleaseGlobal(); }

// The screens borrow our texts and pool; they must not outlive us there.
void AppMain::ReleaseGlobal() {
    if (global != this) return;
    global = nullptr;
    ScreenServices& screens = ScreenServices::Current();
    if (screens.localization == mLocStringDB.get()) screens.localization = nullptr;
    if (screens.pool == mObjectPool.get()) screens.pool = nullptr;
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
    Engine::GameObject& self = *gameObject();

    // 2. The game-data server client: creates the cache folders and reads the cached manifest.
    mHttp = std::make_unique<Platform::HttpClient>();
    if (services.netTimeoutSeconds > 0) {
        Platform::HttpClient::Settings settings = mHttp->GetSettings();
        settings.totalTimeoutMs = static_cast<long>(services.netTimeoutSeconds * 1000.0);
        settings.connectTimeoutMs = std::min(settings.connectTimeoutMs, settings.totalTimeoutMs);
        mHttp->SetSettings(settings);
    }
    if (Platform::DataFolder* data = Data()) {
        mServerMan = std::make_unique<VelmoraServer::Server>(
            *data, *mHttp, services.serverUrl.empty() ? VelmoraServer::Server::DEFAULT_SERVER_BASE_URL : services.serverUrl,
            services.probeUrl);
    }
    // 3.
    IsOnline();
    // 4. Local notifications (on this platform, as on Android, they do nothing).
    mNotificationManager = std::make_unique<NotificationManagerAndroid>();
    // 5. The gift manager on our own object.
    mGiftManager = self.GetComponent<GiftManager>();
    if (mGiftManager) mGiftManager->SetNotificationManager(mNotificationManager.get());
    // 7. Cap the frame rate.
    Engine::Time::SetTargetFrameRate(60);
    // 8.
    mNotificationManager->ClearNotifications();
    // 10. The first-time-user hint timer.
    ftueTimer = SimpleGameTimer::CreateComponentAndRegisterCallback(self, [this] { onCompleteTimerFTUE(); });
    // 12. An empty metrics store; its data loads with the game data.
    mGameInit = std::make_unique<Frostrun::GameInit>();
    mMetrics = std::make_unique<GameMetrics>(Data(), mGameInit.get());
    mMetrics->SetUnlockSources(UnlockList::Sources{
        [this](int charEnum) -> std::optional<Guid> {
            const CharAssetInfo* info = nullptr;
            if (mAssetLoader && mAssetLoader->GetAvatarByEnum(static_cast<AvatarCharacter>(charEnum), info) && info)
                return info->mCharGuid;
            return std::nullopt;
        },
        [this](const Guid& guid) -> std::optional<UnlockList::CharacterLock> {
            const CharAssetInfo* info = nullptr;
            if (!mAssetLoader || !mAssetLoader->GetAvatarByGuid(guid, info) || !info) return std::nullopt;
            return UnlockList::CharacterLock{info->mLockType == AssetLockType::LOCK_WITH_COINS, info->mUnlockCostCoins};
        },
        [this] { return mMetrics->GetValue<int>(GameMetrics::MetricContainer::MAIN, GameMetrics::PLAYER_COINBANK); }});

    // 13. The input mapper on our own object; the sounds and music below it.
    mInputMapping = self.GetComponent<InputMapper>();
    mSoundBank = self.GetComponentInChildren<SoundBank>(true);
    mMusic = self.GetComponentInChildren<sfxMusicController>(true);

    // 15. A first launch stores low-power mode off before anything reads it.
    if (Platform::PreferenceStore* prefs = Prefs()) {
        if (!prefs->HasKey(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD))
            prefs->SetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, 0);
    }

    // 16. Built-in texts, so that texts exist before any download.
    {
        std::optional<std::string> text = Engine::Resources::LoadText(std::string("data/") + LocalizationData + ".json");
        std::optional<Engine::Json> json;
        if (text) json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
        LoadLocalizationDB(json ? &*json : nullptr);
    }

    // 17. Game data: the chain goes on when the manifest has been answered.
    InitServerManifest();

    // 18. The rider and the treadmill, when the scene has them.
    Engine::Scene& scene = self.GetScene();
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
    if (mNotificationManager) mNotificationManager->InitPlayerPrefOptions();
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
    ScreenServices::Current().localization = mLocStringDB.get();
    if (mAssetLoader) mAssetLoader->SetLocalization(mLocStringDB.get());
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

bool AppMain::IsOnline() {
    if (mServerMan) StartRoutine(mServerMan->HasInternet([this](bool bOnline) {
        if (mServerMan) mServerMan->SetIsOnline(bOnline);
    }));
    return false;
}

void AppMain::InitServerManifest() {
    if (!mServerMan) {
        // No data folder: nothing can be cached, the built-in data serves.
        InitGameDataFromManifest();
        return;
    }
    StartRoutine(mServerMan->GetServerFile(
        VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL, VelmoraServer::Server::MANIFEST_FILE,
        [this](const std::string& text, bool) {
            mServerMan->UpdateServerManifest(text);
            InitGameDataFromManifest();
        },
        [this] { InitGameDataFromManifest(); }));
}

void AppMain::InitGameDataFromManifest() {
    if (!mServerMan) {
        LoadGameData();
        return;
    }
    VelmoraServer::Manifest diff;
    VelmoraServer::Manifest remove;
    mServerMan->DiffDiskAndServerManifest(diff, remove);
    mServerMan->DeleteCachedFiles(remove);
    StartRoutine(LoadServerFiles(std::move(diff), [this] { LoadGameData(); }));
}

Engine::Routine AppMain::LoadServerFiles(VelmoraServer::Manifest diffManifest,
                                         std::function<void()> serverLoadDoneCallback) {
    for (const auto& [fileName, entry] : diffManifest.Table()) {
        std::string path = entry.mPath;
        for (char& c : path)
            if (c == '\\') c = '/';
        size_t slash = path.rfind('/');
        std::string folder = (slash == std::string::npos ? std::string() : path.substr(0, slash)) + "/";
        co_await mServerMan->GetServerFile(folder, fileName, nullptr, nullptr);
    }
    if (serverLoadDoneCallback) serverLoadDoneCallback();
}

std::optional<Engine::Json> AppMain::LoadDataSet(const char* name) {
    std::string fileName = std::string(name) + ".json";
    if (mServerMan) {
        std::string cached = mServerMan->LoadJSONFileFromDisk(VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL, fileName);
        if (!cached.empty()) {
            Engine::JsonParseResult parsed = Engine::JsonReader::Parse(cached, Engine::JsonEscapes::AsWritten);
            if (parsed.value) {
                Engine::Log::Info("Game data " + std::string(name) + " from the download cache");
                return std::move(parsed.value);
            }
            Engine::Log::Warning("Downloaded data set does not parse, using the built-in one: gamedata/" + fileName +
                                 " (" + parsed.error + ")");
        }
    }
    std::optional<std::string> text = Engine::Resources::LoadText("data/" + fileName);
    if (!text) return std::nullopt;
    Engine::Log::Info("Game data " + std::string(name) + " built in");
    return Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
}

void AppMain::LoadGameData() {
    auto load = [this](const char* name) { return LoadDataSet(name); };
    auto ptr = [](const std::optional<Engine::Json>& json) { return json ? &*json : nullptr; };

    // 1. Texts.
    { auto json = load(LocalizationData); LoadLocalizationDB(ptr(json)); }
    if (mGiftManager) mGiftManager->SetLocalization(mLocStringDB.get());
    // 2. Game-init values, fresh each load (the metrics store keeps pointing at the same object).
    *mGameInit = Frostrun::GameInit();
    { auto json = load(GameInitJSON); mGameInit->LoadGameInit(ptr(json)); }
    // 4. The map.
    mGameMap = std::make_unique<Frostrun::GameMap>();
    { auto json = load(WorldsAndLevels); mGameMap->LoadWorlds(ptr(json)); }
    GameMapInitFinish();
    // 5. A new catalogue and a new pool; the old pool's objects go first.
    if (mObjectPool) mObjectPool->DestroyAll();
    mObjectPool.reset();
    mAssetLoader = std::make_unique<Frostrun::AssetLoader>();
    mObjectPool = std::make_unique<Frostrun::ObjectPool>(gameObject()->GetScene(), mAssetLoader.get());
    mAssetLoader->SetObjectPool(mObjectPool.get());
    mAssetLoader->SetLocalization(mLocStringDB.get());
    ScreenServices::Current().pool = mObjectPool.get();
    // 6. Characters (the catalogue fills the pool).
    { auto json = load(characterManifest); mAssetLoader->LoadFromJSON(ptr(json)); }
    // 7. The save file (bought characters are checked against the catalogue).
    mMetrics->LoadUserMetrics();
    // 8. The level assets.
    { auto json = load(LevelData); mAssetLoader->LoadFromJSON(ptr(json)); }
    // 9.
    InitAfterObjectPoolLoad();
    // 10. Tricks and point ladders.
    { auto json = load(TrickListJSON); mMetrics->LoadTrickDatabase(ptr(json)); }
    { auto json = load(PointLadderJSON); mMetrics->LoadPointScale(ptr(json)); }
    // 11.
    StartGiftTimer();
    // 12. Pickup and boost tables.
    { auto json = load(PickupTable); mMetrics->LoadPickupTable(ptr(json)); }
    { auto json = load(BoostTable); mMetrics->LoadBoostTable(ptr(json)); }
    // 13. A changed update message goes to the main menu.
    if (mServerMan) {
        const std::string folder = VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL;
        const std::string file = std::string(VelmoraServer::Server::UPDATE_MESSAGE_FILE) + VelmoraServer::Server::JSON_EXT;
        if (mServerMan->ShouldUpdateFile(folder, file)) {
            std::string text = mServerMan->LoadJSONFileFromDisk(folder, file);
            if (!text.empty()) {
                Engine::JsonParseResult message = Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
                // The main menu shows it once it exists; until then it is only logged.
                if (message.value && message.value->is_array() && !message.value->empty())
                    Engine::Log::Info("Update message: " +
                                      Engine::JsonReader::GetString((*message.value)[0], "title"));
            }
        }
    }
    ++mDataLoadCount;
    Engine::Log::Info("Game data loaded");
}

void AppMain::GameMapInitFinish() {
    Platform::PreferenceStore* prefs = Prefs();
    if (!prefs || !mGameMap) return;
    int world = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, 0);
    int level = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, 0);
    if (!mGameMap->IsWorldAndLevelValid(world, level)) {
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, 1);
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, 1);
    }
}

void AppMain::StartGiftTimer() {
    if (!mGiftManager) return;
    if (mMetrics) {
        const PointScale& ladders = mMetrics->PointLadders();
        auto ladder = [&ladders](ScoreLadder which) {
            std::vector<int32_t> values;
            for (int i = 0; i < ladders.GetPointScaleLength(which); ++i) values.push_back(ladders.GetPointScaleValue(which, i));
            return values;
        };
        mGiftManager->SetLadders(ladder(ScoreLadder::GIFT_TIME), ladder(ScoreLadder::GIFT_COIN_AMT),
                                 ladder(ScoreLadder::GIFT_ADVERT_COIN_AMT));
    }
    if (!PlayerPrefUtils::PlayedFirstTimeTutorial()) {
        mGiftManager->RemovePlayerPrefGiftTime();
        // The countdown loaded at the manager's start would be stored again at
        // the next suspend, undoing the delete.
        mGiftManager->ClearCountdown();
        return;
    }
    if (!mGiftManager->LoadGiftTime()) mGiftManager->StartCountdownTimer();
}

void AppMain::InitAfterObjectPoolLoad() {
    // The main menu is shown here once the screens exist.
}

void AppMain::onCompleteTimerFTUE() {
    // The first-time-user overlay's hint ends here once the overlay exists.
}

void AppMain::SaveGiftState() {
    if (!mGiftManager) return;
    mGiftManager->SaveToPlayerPrefs();
    mGiftManager->SaveGiftTime();
    mGiftManager->SetLocalNotification();
}

void AppMain::UpdateGameDataOnAppResume() {
    if (!mServerMan) return;
    mServerMan->LoadManifestFromDisk();
    StartRoutine(mServerMan->GetServerFile(
        VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL, VelmoraServer::Server::MANIFEST_FILE,
        [this](const std::string& text, bool) {
            mServerMan->UpdateServerManifest(text);
            VelmoraServer::Manifest diff;
            VelmoraServer::Manifest remove;
            mServerMan->DiffDiskAndServerManifest(diff, remove);
            if (diff.IsEmpty() && remove.IsEmpty()) return;
            Engine::Log::Info("New game data on the server, reloading");
            ResetToMainMenu();
            SaveGiftState();
            mServerMan->UpdateServerManifest(text);
            InitGameDataFromManifest();
        },
        nullptr));
}

void AppMain::DeleteUserData() {
    if (!mMetrics) return;
    mMetrics->DeleteUserMetrics();
    mMetrics->HighScores().Clear();
}

void AppMain::ResetGameData() {
    DeleteUserData();
    if (mMetrics) {
        mMetrics->ResetMetrics(GameMetrics::MetricContainer::MAIN, true);
        mMetrics->SaveUserMetrics();
    }
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0);
    PlayerPrefUtils::ResetPlayerPrefsToDefault();
}

Engine::GameObject* AppMain::Player() const { return gameObject()->GetScene().Resolve(mPlayer); }
Engine::GameObject* AppMain::InfiniteTreadmill() const { return gameObject()->GetScene().Resolve(mInfiniteTreadmill); }

// ---------------------------------------------------------------------------
// Life-cycle events
// ---------------------------------------------------------------------------

void AppMain::LateUpdate() {
    if (mHttp) mHttp->Poll();
    // A flick counts for one frame only.
    if (mInputMapping) {
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_HORIZONTAL, 0.0f);
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_VERTICAL, 0.0f);
    }
}

void AppMain::OnApplicationPause(bool bPause) {
    if (!mbInitialised) return;
    // 1.
    if (bPause && GetCurrentUIState() == State::Game) TriggerAppState(Command::Pause, false);
    // 2.
    if (mNotificationManager) mNotificationManager->ClearNotifications();
    if (bPause) {
        // 3.
        if (mNotificationManager) mNotificationManager->SendDailyReminder();
        SaveGiftState();
        // Settings reach the disk before the system may kill a suspended game.
        if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
    } else {
        // 4.
        if (mGiftManager) mGiftManager->LoadGiftTime();
        UpdateGameDataOnAppResume();
    }
}

void AppMain::OnApplicationQuit() {
    if (mGiftManager) {
        mGiftManager->SaveToPlayerPrefs();
        mGiftManager->SaveGiftTime();
    }
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
}

void AppMain::OnDestroy() { ReleaseGlobal(); }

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
    auto value = [this](const char* name) { return mTuningManager->GetValue(name); };
    auto on = [this](const char* name) { return mTuningManager->GetValue(name) == 1.0f; };
    using K = TuningKind;

    // Entries 1-29 belong to the run controller, the rider, the HUD pad, the
    // treadmill and the steering arrow; they register with their owners.

    auto rereadSwipe = [this, value] {
        swipeMinDistance = value("Swipe Min Distance");
        swipeAllowedVariance = value("Swipe Variance");
    };
    t.AddTuningVariable("Swipe Min Distance", swipeMinDistance, rereadSwipe);
    t.AddTuningVariable("Swipe Variance", swipeAllowedVariance, rereadSwipe);
    t.AddTuningVariable("Display Jump Graph", ShowJumpGraph ? 1.0f : 0.0f,
                        [this, on] { ShowJumpGraph = on("Display Jump Graph"); });
    t.AddTuningVariable("Display Player Grid Pos", ShowPlayerPosition ? 1.0f : 0.0f,
                        [this, on] { ShowPlayerPosition = on("Display Player Grid Pos"); });
    t.AddTuningVariable("Delete User Data", 0.0f, [this] { DeleteUserData(); }, K::Action);
    t.AddTuningVariable("Send Local Note Test", 0.0f, [this] {
        if (mNotificationManager) mNotificationManager->onTestLocalNotification();
    }, K::Action);
    t.AddTuningVariable("Print Local Notifications", 0.0f, [this] {
        if (mNotificationManager) mNotificationManager->PrintAllLocalNotifications();
    }, K::Action);
    t.AddTuningVariable("Unlock All Levels", 0.0f, [this] {
        if (!mGameMap || !mMetrics) return;
        for (const WorldInfo& world : mGameMap->Worlds())
            for (const LevelInfo& level : world.Levels())
                mMetrics->HighScores().SetHighScore(world.ID(), level.ID(), level.TargetScore());
    }, K::Action);
    t.AddTuningVariable("Score All Levels", 0.0f, TuningCallback{});
    t.AddTuningVariable("Delete All After Level", mbDeleteObjectsAfterLevel ? 1.0f : 0.0f,
                        [this, on] { mbDeleteObjectsAfterLevel = on("Delete All After Level"); });
    if (mServerMan) {
        // A saved file holds these too; re-running the data load (or emptying the
        // cache) for a value that did not change would start a second chain at launch.
        t.AddTuningVariable("Use Server Data", mServerMan->UseServerData() ? 1.0f : 0.0f, [this, on] {
            bool bOn = on("Use Server Data");
            if (bOn == mServerMan->UseServerData()) return;
            mServerMan->SetUseServerData(bOn);
            InitServerManifest();
        });
        t.AddTuningVariable("Dev Server", mServerMan->DevMode() ? 1.0f : 0.0f, [this, on] {
            bool bOn = on("Dev Server");
            if (bOn == mServerMan->DevMode()) return;
            mServerMan->SetDevMode(bOn); // empties the download cache
            InitServerManifest();
        });
    }
    Platform::PreferenceStore* prefs = Prefs();
    float played = prefs ? static_cast<float>(prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0)) : 0.0f;
    t.AddTuningVariable("Set Played Tutorial", played, [this, value] {
        if (Platform::PreferenceStore* p = Prefs())
            p->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, static_cast<int>(value("Set Played Tutorial")));
        StartGiftTimer();
    }, K::Action); // a saved file would otherwise undo the player's finished tutorial at every launch
    t.AddTuningVariable("Toggle Save Gift Time", mbToggleGiftTime ? 1.0f : 0.0f, [this, on] {
        mbToggleGiftTime = on("Toggle Save Gift Time");
        if (!mGiftManager) return;
        if (mbToggleGiftTime) mGiftManager->SaveGiftTime();
        else mGiftManager->LoadGiftTime();
    });
    t.AddTuningVariable("Reset Achievements", mbResetAchievements ? 1.0f : 0.0f,
                        [this, on] { mbResetAchievements = on("Reset Achievements"); },
                        K::Action); // loading a file saved with it on would wipe earned achievements
    t.AddTuningVariable("Free Boost Spins", mbDebugFreeSpin ? 1.0f : 0.0f,
                        [this, on] { mbDebugFreeSpin = on("Free Boost Spins"); });
    t.AddTuningVariable("Tune Swipe Vel", mSwipeMaxVelocity,
                        [this, value] { mSwipeMaxVelocity = value("Tune Swipe Vel"); });
    if (mMetrics) {
        t.AddTuningVariable("Reset Char Unlock", 0.0f, [this, value] {
            if (value("Reset Char Unlock") == 1.0f) mMetrics->UnlockedCharacters().ResetUnlocks();
        }, K::Action);
        t.AddTuningVariable("Override Unlock", mMetrics->UnlockedCharacters().OverrideLock() ? 1.0f : 0.0f,
                            [this, on] { mMetrics->UnlockedCharacters().SetOverrideLock(on("Override Unlock")); });
        t.AddTuningVariable("Reset Spinner Block", 0.0f, [this, value] {
            if (value("Reset Spinner Block") != 1.0f) return;
            mMetrics->ResetSpinnerBlocks();
            mMetrics->SaveUserMetrics();
        }, K::Action);
    }

    t.LoadTuningFile(TuningManager::TUNING_SAVEFILE);
}

} // namespace Frostrun
