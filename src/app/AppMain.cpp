/*
 * Runs the application controller from creation to shutdown: it builds the managers, applies
 * stored settings, wires the objects that depend on loaded data and saves state on suspend and
 * quit. Awake claims the global pointer and calls Init, whose steps rely on their order; Start
 * then applies the sound and frame-rate preferences. Host services come from
 * AppServices::Current() and may be null. Data loading is passed on to GameDataLoader, while
 * LoadLocalizationDB, WireLevelBuilder and WireTreadmill hand the managers to their borrowers as
 * plain pointers, which have to be renewed when a manager is replaced.
 */
#include "app/AppMain.h"

#include "app/AppServices.h"
#include "app/GameDataLoader.h"
#include "app/TuningManager.h"
#include "audio/SoundBank.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "content/ObjectPool.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/Host.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/WallClock.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/GiftManager.h"
#include "progression/LevelInfo.h"
#include "progression/SimpleGameTimer.h"
#include "progression/UnlockList.h"
#include "rider/InputMapper.h"
#include "rider/PointScale.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "ui/uiMainMenu.h"
#include "run/GameMetricsTrackCounters.h"
#include "server/Manifest.h"
#include "server/Server.h"
#include "services/NotificationManagerAndroid.h"
#include "services/NotificationManagerDesktop.h"
#include "services/GameCenter.h"
#include "services/TelemetryManager.h"
#include "toolbox/GameInit.h"
#include "track/CourseRunHooks.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"
#include "track/TrackObjectRandom.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;
using Track = sfxMusicController::Track;

AppMain* AppMain::global = nullptr;

// The loader exists from construction on, which is why the forwarding methods further down call it
// without a null check.
AppMain::AppMain() : mDataLoader(std::make_unique<GameDataLoader>(*this)) { SetTicks(Engine::Tick::LateUpdate); }

AppMain::~AppMain() { ReleaseGlobal(); }

// The screens borrow our texts and pool; they must not outlive us there.
void AppMain::ReleaseGlobal() {
    // Reached from both OnDestroy and the destructor; whichever comes second stops here. A
    // duplicate controller, which never became global, also stops here and leaves the surviving
    // one's bindings alone.
    if (global != this) return;
    global = nullptr;
    ScreenServices& screens = ScreenServices::Current();
    // Compared before clearing, so a database or pool that someone else has bound since is kept.
    // The destructor may still call get() here because members are destroyed after its body has
    // run.
    if (screens.localization == mLocStringDB.get()) screens.localization = nullptr;
    if (screens.pool == mObjectPool.get()) screens.pool = nullptr;
    screens.addTuningVariable = nullptr;
    screens.tuningValue = nullptr;
}

// Each field passes its current value as the fallback, so a key missing from the scene data keeps
// the default set in the header.
void AppMain::ReadFields(const Engine::Json& fields) {
    swipeMinDistance = Engine::JsonReader::GetFloat(fields, "swipeMinDistance", swipeMinDistance);
    swipeAllowedVariance = Engine::JsonReader::GetFloat(fields, "swipeAllowedVariance", swipeAllowedVariance);
    timeScale = Engine::JsonReader::GetFloat(fields, "timeScale", timeScale);
    ShowJumpGraph = Engine::JsonReader::GetBool(fields, "ShowJumpGraph", ShowJumpGraph);
    ShowPlayerPosition = Engine::JsonReader::GetBool(fields, "ShowPlayerPosition", ShowPlayerPosition);
}

// These accessors ask for the current services at each call instead of caching them, so a changed
// service set is seen at once. Callers have to expect null.
Platform::PreferenceStore* AppMain::Prefs() const { return AppServices::Current().prefs; }
Platform::DataFolder* AppMain::Data() const { return AppServices::Current().dataFolder; }
Platform::UrlOpener* AppMain::UrlOpener() const { return AppServices::Current().urlOpener; }
Platform::Sharing* AppMain::Sharing() const { return AppServices::Current().sharing; }
bool AppMain::CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    Engine::Runtime* runtime = AppServices::Current().runtime;
    Engine::Host* host = runtime ? runtime->GetHost() : nullptr;
    return host && host->CaptureFrame(rgba, width, height);
}
Platform::AdvertService* AppMain::Adverts() const { return AppServices::Current().adverts; }

// ---------------------------------------------------------------------------
// Creation and start-up
// ---------------------------------------------------------------------------

void AppMain::Awake() {
    if (global && global != this) {
        // A second controller brought in by a scene load: the first one stays.
        Engine::Log::Info("AppMain: a controller already exists, destroying the new copy");
        // Leaving before Init means the copy builds no managers and its mbInitialised stays false,
        // which makes OnApplicationPause ignore it.
        gameObject()->GetScene().Destroy(gameObject());
        return;
    }
    // Set before Init, so that code reached from there can already use AppMain::global.
    global = this;
    gameObject()->GetScene().DontDestroyOnLoad(gameObject());
    Init();
}

void AppMain::Init() {
    AppServices& services = AppServices::Current();
    // Has to come before LoadLocalizationDB, which reads these bindings back and replaces the text
    // database alone. Without an audio device the mixer is bound as null.
    PlayerPrefUtils::Bind({services.prefs, services.audio ? &services.audio->Mixer() : nullptr, nullptr, nullptr});
    Engine::GameObject& self = *gameObject();

    // 2. The game-data server client: creates the cache folders and reads the cached manifest.
    mHttp = services.http;
    if (Platform::DataFolder* data = Data(); data && mHttp) {
        // Needs both the data folder and the HTTP client; if either is missing, mServerMan stays
        // null and the level builder is given a null server. An empty serverUrl selects the
        // default base address.
        mServerMan = std::make_unique<VelmoraServer::Server>(
            *data, *mHttp, services.serverUrl.empty() ? VelmoraServer::Server::DEFAULT_SERVER_BASE_URL : services.serverUrl,
            services.probeUrl);
    }
    // 3.
    IsOnline();
    // 4. Local notifications through the host's; without them nothing is scheduled, as on Android.
    const Platform::WallClock& clock = services.clock ? *services.clock : Platform::SystemWallClock::Shared();
    // One of the two kinds is created in either case, so the gift manager wiring and the
    // ClearNotifications call below use it without a null check.
    if (services.notifications)
        mNotificationManager = std::make_unique<NotificationManagerDesktop>(*services.notifications, clock);
    else
        mNotificationManager = std::make_unique<NotificationManagerAndroid>();
    // 5. The gift manager on our own object, counting down against the host's clock.
    mGiftManager = self.GetComponent<GiftManager>();
    if (mGiftManager) {
        mGiftManager->SetNotificationManager(mNotificationManager.get());
        mGiftManager->SetClock(clock);
    }
    // 6. The level builder; its sources are read at each call, so later data loads reach it.
    mLevelBuilder = std::make_unique<Frostrun::LevelBuilder>();
    WireLevelBuilder();
    if (services.seed) mLevelBuilder->SetSeed(*services.seed);
    // The callback is stored before mMetrics exists, as the store is created further down in this
    // method. Until then it reports a distance of 0.
    mLevelBuilder->SetDistanceSource([this] {
        return mMetrics ? mMetrics->GetValue<float>(GameMetrics::MetricContainer::WAYPOINT, GameMetrics::DIST_KEY) : 0.0f;
    });
    // 7. Cap the frame rate.
    Engine::Time::SetTargetFrameRate(60);
    // 8.
    mNotificationManager->ClearNotifications();
    // 10. The first-time-user hint timer.
    ftueTimer = SimpleGameTimer::CreateComponentAndRegisterCallback(self, [this] { onCompleteTimerFTUE(); });
    // 12. An empty metrics store; its data loads with the game data.
    mGameInit = std::make_unique<Frostrun::GameInit>();
    // Created after mGameInit, whose pointer it is given.
    mMetrics = std::make_unique<GameMetrics>(Data(), mGameInit.get());
    if (services.seed) {
        // Under a seed every draw repeats: the spinner's, the question-mark pickups' and the
        // track objects' own (hazard lanes, slants, debris).
        mMetrics->Boosts().SetSeed(*services.seed);
        mMetrics->Pickups().SetSeed(*services.seed);
        TrackObjectRandom().Seed(*services.seed);
    }
    // Lives per run depend on whether the level is endless.
    mMetrics->SetEndlessLevelQuery([this] {
        // Looked up at query time because mGameWorld is not filled in until later in this method.
        // With no run controller the level counts as not endless.
        const GameWorld* world = gameWorld();
        return world && world->IsCurrentWorldLevelEndless();
    });
    // Three lookups let the unlock list work without knowing the catalogue: character number to
    // Guid, Guid to lock, and the coins in the bank. The first two answer nullopt while no
    // catalogue is loaded or the character is unknown. The third needs no check, since it is
    // handed to the very store it reads.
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
            // The flag tells whether coins can open the lock. A LOCK_WITH_COINS character costing
            // 500 gives {true, 500}; another lock type with the same cost gives {false, 500}.
            return UnlockList::CharacterLock{info->mLockType == AssetLockType::LOCK_WITH_COINS, info->mUnlockCostCoins};
        },
        [this] { return mMetrics->GetValue<int>(GameMetrics::MetricContainer::MAIN, GameMetrics::PLAYER_COINBANK); }});

    // The game service and the telemetry; sign-in waits for the played tutorial.
    InitGameServices();

    // 13. The input mapper on our own object; the sounds and music below it.
    mInputMapping = self.GetComponent<InputMapper>();
    mSoundBank = self.GetComponentInChildren<SoundBank>(true);
    mMusic = self.GetComponentInChildren<sfxMusicController>(true);

    // 15. A first launch stores low-power mode off before anything reads it.
    if (Platform::PreferenceStore* prefs = Prefs()) {
        // Written only when the key is missing, so a choice the player made earlier survives later
        // launches.
        if (!prefs->HasKey(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD))
            prefs->SetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, 0);
    }

    // 16. Built-in texts, so that texts exist before any download.
    {
        // A missing or unparsable file leaves json empty, and LoadLocalizationDB then receives
        // null. It still creates a database, so the code after it has one to use.
        std::optional<std::string> text = Engine::Resources::LoadText(std::string("data/") + LocalizationData + ".json");
        std::optional<Engine::Json> json;
        if (text) json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
        LoadLocalizationDB(json ? &*json : nullptr);
    }

    // 17. Game data: the chain goes on when the manifest has been answered.
    InitServerManifest();

    // 18. The rider and the treadmill, when the scene has them.
    Engine::Scene& scene = self.GetScene();
    // Ids are kept instead of pointers. Player() and InfiniteTreadmill() resolve them at each
    // call, so no pointer to a scene object is held between calls.
    if (Engine::GameObject* player = scene.FindWithTag("Player")) mPlayer = player->Id();
    if (Engine::GameObject* treadmill = scene.FindWithTag("InfiniteTreadmill")) mInfiniteTreadmill = treadmill->Id();
    if (Engine::GameObject* world = scene.Find("GameWorld")) mGameWorld = world->Id();

    // 19-20. The screen state machine, put into the main menu.
    BuildStateMachine();
    // The transitions have to be in place before the machine is put into a state, hence after
    // BuildStateMachine.
    ResetToMainMenu();

    // 22. Tuning values, ending with the saved tuning file.
    SetupTuningVariables();
    // Set last: OnApplicationPause returns early until then, as it sends state commands and uses
    // the managers built above.
    mbInitialised = true;
}

void AppMain::Start() {
    AudioInit();
    if (mNotificationManager) mNotificationManager->InitPlayerPrefOptions();
    // Init set a cap of 60 without looking at the preferences; this replaces it with the player's
    // stored choice.
    ApplyFrameRateCap();
}

// A stored value of 1 turns low power on and passes -1 to SetTargetFrameRate. A stored 0, a
// missing key or a missing store gives 60.
void AppMain::ApplyFrameRateCap() {
    Platform::PreferenceStore* prefs = Prefs();
    bool bLowPower = prefs && prefs->GetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, 0) == 1;
    SetLowPowerMode(bLowPower);
}

void AppMain::QuitGame() {
    Engine::Log::Info("AppMain: quit from the main menu");
    if (Engine::Runtime* runtime = AppServices::Current().runtime) runtime->RequestQuit();
}

void AppMain::SetLowPowerMode(bool bOn) { Engine::Time::SetTargetFrameRate(bOn ? -1 : 60); }

void AppMain::AudioInit() {
    Platform::PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    using P = PlayerPrefUtils;
    // The four settings are treated as one set: if a single key is missing, SetAudioDefaults takes
    // over and the stored remainder is not applied here.
    if (!prefs->HasKey(P::MUSIC_MUTED_PLAYERPREF_FIELD) || !prefs->HasKey(P::SFX_MUTED_PLAYERPREF_FIELD) ||
        !prefs->HasKey(P::SFX_VOL_PLAYERPREF_FIELD) || !prefs->HasKey(P::MUSIC_VOL_PLAYERPREF_FIELD)) {
        PlayerPrefUtils::SetAudioDefaults();
        return;
    }
    Engine::AudioDevice* audio = AppServices::Current().audio;
    if (!audio) return;
    Engine::AudioMixer& mixer = audio->Mixer();
    // Muting overrides the volume but does not overwrite it. With a stored volume of -5, muted = 1
    // sends -80 to the mixer and muted = 0 sends -5, so the level returns when the sound is
    // switched on again.
    mixer.SetFloat(SFX_MIXER_VOL, prefs->GetInt(P::SFX_MUTED_PLAYERPREF_FIELD) == 1
                                      ? VOL_OFF_DB
                                      : prefs->GetFloat(P::SFX_VOL_PLAYERPREF_FIELD));
    mixer.SetFloat(MUSIC_MIXER_VOL, prefs->GetInt(P::MUSIC_MUTED_PLAYERPREF_FIELD) == 1
                                        ? VOL_OFF_DB
                                        : prefs->GetFloat(P::MUSIC_VOL_PLAYERPREF_FIELD));
}

std::string AppMain::GetLocString(std::string_view key) const {
    // The prefix marks a text asked for before any database existed: the key "play" comes back as
    // "::play".
    if (!mLocStringDB) return "::" + std::string(key);
    return mLocStringDB->GetLocalizedString(key);
}

// Assigning the new database destroys the previous one, so the borrowers are re-pointed straight
// after: the screens, the asset loader and PlayerPrefUtils. Another holder of this pointer would
// have to be added here too. A null locDB is accepted and still yields a database.
void AppMain::LoadLocalizationDB(const Engine::Json* locDB) {
    mLocStringDB = std::make_unique<LocalizationDatabase>(locDB);
    ScreenServices::Current().localization = mLocStringDB.get();
    if (mAssetLoader) mAssetLoader->SetLocalization(mLocStringDB.get());
    // Copied, changed in one field and bound again, so that the preference store and the mixer
    // bound in Init are kept.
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
    // Repeated at each load because the formatting belongs to the database object, which is new.
    mLocStringDB->LocStringFormatting = LocalizationDatabase::Formatting::LOWERCASE;
}

// The data-load chain lives in GameDataLoader; these are its entry points.
bool AppMain::IsOnline() { return mDataLoader->IsOnline(); }
void AppMain::InitServerManifest() { mDataLoader->InitServerManifest(); }
void AppMain::InitGameDataFromManifest() { mDataLoader->InitGameDataFromManifest(); }
Engine::Routine AppMain::LoadServerFiles(VelmoraServer::Manifest diffManifest,
                                         std::function<void()> serverLoadDoneCallback) {
    return mDataLoader->LoadServerFiles(std::move(diffManifest), std::move(serverLoadDoneCallback));
}
void AppMain::UpdateGameDataOnAppResume() { mDataLoader->UpdateGameDataOnAppResume(); }
void AppMain::GameMapInitFinish() { mDataLoader->GameMapInitFinish(); }
int AppMain::DataLoadCount() const { return mDataLoader->DataLoadCount(); }
bool AppMain::IsServerCheckPending() const { return mDataLoader->IsServerCheckPending(); }
bool AppMain::IsNewDataWaiting() const { return mDataLoader->IsNewDataWaiting(); }

// Passes the gift ladders on, then decides what happens to the countdown. Before the tutorial has
// been played there is none; afterwards a saved countdown is resumed, and a new one starts only if
// LoadGiftTime finds nothing to resume. Without metrics the ladders are left as they were.
void AppMain::StartGiftTimer() {
    if (!mGiftManager) return;
    if (mMetrics) {
        const PointScale& ladders = mMetrics->PointLadders();
        auto ladder = [&ladders](ScoreLadder which) {
            std::vector<int32_t> values;
            // Reads the steps from index 0 up to length - 1, so a ladder of three steps gives
            // three values and an empty ladder an empty list.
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

// Acts only while the main menu is the current state and its screen exists. A load that finishes
// elsewhere leaves the player's screen untouched.
void AppMain::InitAfterObjectPoolLoad() {
    // The data is in: the main menu replaces the loading line.
    if (GetCurrentUIState() != State::MainMenu || !HasScreenFor(State::MainMenu)) return;
    ShowLoadingText(false);
    ShowMenuScreen(FindScreen<uiMainMenu>());
}

// Used on suspend. Quitting makes the same two saves itself but does not set the gift
// notification.
void AppMain::SaveGiftState() {
    if (!mGiftManager) return;
    mGiftManager->SaveToPlayerPrefs();
    mGiftManager->SaveGiftTime();
    mGiftManager->SetLocalNotification();
}

void AppMain::DeleteUserData() {
    if (!mMetrics) return;
    mMetrics->DeleteUserMetrics();
    mMetrics->HighScores().Clear();
}

void AppMain::ResetGameData() {
    DeleteUserData();
    if (mGameCenter) mGameCenter->ResetAchievements();
    // The reset values are saved after DeleteUserData has run, so what ends up stored is the reset
    // state and not the old figures.
    if (mMetrics) {
        mMetrics->ResetMetrics(GameMetrics::MetricContainer::MAIN, true);
        mMetrics->SaveUserMetrics();
    }
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0);
    PlayerPrefUtils::ResetPlayerPrefsToDefault();
}

Engine::GameObject* AppMain::Player() const { return gameObject()->GetScene().Resolve(mPlayer); }
Engine::GameObject* AppMain::InfiniteTreadmill() const { return gameObject()->GetScene().Resolve(mInfiniteTreadmill); }

Frostrun::InfiniteTreadmill* AppMain::Treadmill() const {
    Engine::GameObject* go = InfiniteTreadmill();
    return go ? go->GetComponent<Frostrun::InfiniteTreadmill>() : nullptr;
}

// The world map is looked up inside the callback, so a newly loaded map is used without wiring
// again. The catalogue and the server go in as plain pointers, so this has to run again whenever
// one of them is replaced.
void AppMain::WireLevelBuilder() {
    if (!mLevelBuilder) return;
    mLevelBuilder->SetSources(
        [this](std::int32_t worldId, std::int32_t levelId) -> std::optional<LevelFileEntry> {
            // Without a map, or for an unknown world and level pair, the builder receives nullopt
            // instead of an entry.
            const LevelInfo* level = mGameMap ? mGameMap->GetLevel(worldId, levelId) : nullptr;
            if (!level) return std::nullopt;
            return LevelFileEntry{level->LevelFilename(), level->Endless(), level->MaxSpeed()};
        },
        mAssetLoader.get(), mServerMan.get());
}

namespace {
// The pickups' sounds, played on shared players when a pickup has none of its own.
constexpr const char* COURSE_SHARED_SOUNDS[] = {"synth:coin", "synth:coin_bank", "synth:fruit", "synth:point",
                                                "synth:powerup", "synth:smash", "synth:effect_expire",
                                                "synth:shield_break"};
} // namespace

// Called in two phases around a change of pool: with false while the old pool still exists, and
// with true once the new one is ready. The true phase dereferences mObjectPool, so it must not be
// null by then. A scene without a treadmill needs neither.
void AppMain::WireTreadmill(bool bDataLoaded) {
    Frostrun::InfiniteTreadmill* treadmill = Treadmill();
    if (!treadmill) return;
    if (!bDataLoaded) {
        // The order matters: the treadmill gives up its sources and the run controller its course
        // before the hooks are destroyed, because the treadmill holds a plain pointer to them.
        treadmill->SetSources({}); // the course goes back to the pool that is about to go
        if (GameWorld* world = gameWorld()) world->SetCourse(nullptr);
        mCourseHooks.reset();
        return;
    }
    // Made once and kept across data loads, since it is tied to the metrics store and not to the
    // pool. The hooks below are made anew each time.
    if (!mTrackCounters && mMetrics) mTrackCounters = std::make_unique<GameMetricsTrackCounters>(*mMetrics);
    mCourseHooks = std::make_unique<CourseRunHooks>(gameObject()->GetScene(), *mObjectPool, mAssetLoader.get(),
                                                    mTrackCounters.get());
    mCourseHooks->SetGameInit(mGameInit.get());
    // Two passes, so that all eight clips have been requested before the first one is registered.
    for (const char* clip : COURSE_SHARED_SOUNDS) Engine::AudioSource::MakeClipAhead(clip); // side by side
    for (const char* clip : COURSE_SHARED_SOUNDS) mCourseHooks->AddSharedSound(clip);
    // The kind travels as an int because the header only forward-declares CourseRunHooks and so
    // cannot name its nested Popup type.
    mCourseHooks->SetPopupSink([this](CourseRunHooks::Popup kind, int amount) { CoursePopup(static_cast<int>(kind), amount); });
    // Handed over after the hooks have their sounds and pop-up sink, so the treadmill never sees
    // them half set up.
    treadmill->SetSources({mObjectPool.get(), mAssetLoader.get(), mLevelBuilder.get(),
                           mMetrics ? &mMetrics->Pickups() : nullptr, mCourseHooks.get()});
    WireRider();
}

// ---------------------------------------------------------------------------
// Life-cycle events
// ---------------------------------------------------------------------------

void AppMain::LateUpdate() {
    if (mHttp) mHttp->Poll();
    if (mbScriptedRide && mMetrics) {
        // A rider adds 0.8 of the course that passed under it each frame.
        constexpr float RIDER_DISTANCE_PER_UNIT = 0.8f;
        Frostrun::InfiniteTreadmill* treadmill = Treadmill();
        // The absolute value counts movement in either direction: a shift of -0.5 adds 0.5 * 0.8 =
        // 0.4. The sum goes to the same WAYPOINT distance that the level builder's distance source
        // reads, so a scripted ride advances the course like a real one.
        const float moved = treadmill ? std::fabs(treadmill->DeltaTreadmillPosition.z) : 0.0f;
        if (moved > 0.0f)
            mMetrics->AddFloat(GameMetrics::MetricContainer::WAYPOINT, GameMetrics::DIST_KEY,
                               moved * RIDER_DISTANCE_PER_UNIT);
    }
    // A flick counts for one frame only.
    if (mInputMapping) {
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_HORIZONTAL, 0.0f);
        mInputMapping->SimulateAxisInput(InputMapper::Control::flick_VERTICAL, 0.0f);
    }
}

void AppMain::OnApplicationPause(bool bPause) {
    // On suspend a running game is paused without a sound. Nothing here sends the opposite
    // command, so after resuming the player remains on the pause screen.
    if (!mbInitialised) return;
    if (mTelemetry) mTelemetry->AppSuspendedRuntime();
    // 1.
    if (bPause && GetCurrentUIState() == State::Game) TriggerAppState(Command::Pause, false);
    // 2.
    if (mNotificationManager) mNotificationManager->ClearNotifications();
    // Old notifications are cleared before this branch; clearing them afterwards would also remove
    // the daily reminder and the gift notification it schedules.
    if (bPause) {
        // 3.
        if (mNotificationManager) mNotificationManager->SendDailyReminder();
        // Runs before Save, so that the gift values just written are part of what reaches the
        // disk.
        SaveGiftState();
        // Settings reach the disk before the system may kill a suspended game.
        if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
        FlushTelemetry();
    } else {
        // 4.
        if (mGiftManager) mGiftManager->LoadGiftTime();
        UpdateGameDataOnAppResume();
    }
}

// Saves in the same order as a suspend, gift state before the preference store, but schedules no
// notifications. There is no mbInitialised test here; the null checks cover a controller that was
// never set up.
void AppMain::OnApplicationQuit() {
    if (mGiftManager) {
        mGiftManager->SaveToPlayerPrefs();
        mGiftManager->SaveGiftTime();
    }
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->Save();
    FlushTelemetry();
}

void AppMain::OnDestroy() { ReleaseGlobal(); }

} // namespace Frostrun
