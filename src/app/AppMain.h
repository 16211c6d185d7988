// AppMain: the application controller. One component on the game scene's
// "AppMain" object, reachable everywhere as AppMain::global. It owns the
// managers, loads the game data, runs the screen state machine and reacts to
// the application being suspended, resumed and closed. The data-load chain is
// GameDataLoader; the state machine is in AppMainStates.cpp, tuning in AppMainTuning.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sfxMusicController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Json.h"
#include "engine/routines/Routine.h"
#include "progression/WorldAndLevel.h"
#include "toolbox/AppState.h"
#include "toolbox/StateMachine.h"
#include "track/DeathCollision.h"

namespace Tinmoth::Toolbox { class LocalizationDatabase; }
namespace VelmoraServer { class Server; class Manifest; }

namespace Frostrun {

class AssetLoader;
class GameDataLoader;
class GameCenter;
class GameWorld;
class TelemetryManager;
class uiBASE;
class uiPauseMenu;
class uiVideoAd;
class GameInit;
class GameMap;
class GameMetrics;
class GiftManager;
class InfiniteTreadmill;
class InputMapper;
class CourseRunHooks;
class LevelBuilder;
class TrackCounters;
class NotificationManager;
class ObjectPool;
class RunScreens;
class SimpleGameTimer;
class SoundBank;
class TuningManager;
namespace Platform { class AdvertService; class DataFolder; class HttpClient; class PreferenceStore; class Sharing; class UrlOpener; }

class AppMain : public Engine::Component {
public:
    using State = AppState;
    using Command = AppCommand;
    using AppStateMachine = Tinmoth::Toolbox::StateMachine<State, Command>;

    static constexpr float DEFAULT_MAX_SWIPE_VELOCITY = 20.0f;
    static constexpr float VOL_OFF_DB = -80.0f;
    static constexpr const char* SFX_MIXER_VOL = "SoundFXVolume";
    static constexpr const char* MUSIC_MIXER_VOL = "MusicChannelVolume";
    static constexpr const char* REWARD_AD_ZONE = "app2FrostrunRewardAd";
    static constexpr const char* SNAPSHOT_UNPAUSED = "Unpaused";
    static constexpr const char* SNAPSHOT_PAUSED = "Paused";
    static constexpr const char* BACKGROUND_PATH = "UICanvas/uiBackground";
    static constexpr const char* UI_CANVAS_PATH = "UICanvas";
    // The built-in data sets: "data/<name>.json" under the assets, replaced by
    // "gamedata/<name>.json" in the data folder when the server sent a newer one.
    static constexpr const char* LocalizationData = "localization";
    static constexpr const char* GameInitJSON = "gameinit";
    static constexpr const char* WorldsAndLevels = "worlds";
    static constexpr const char* characterManifest = "characters";
    static constexpr const char* LevelData = "levelassets";
    static constexpr const char* TrickListJSON = "tricks";
    static constexpr const char* PointLadderJSON = "pointladders";
    static constexpr const char* PickupTable = "pickups";
    static constexpr const char* BoostTable = "boosts";

    static AppMain* global; // the one live controller; null until the first is created

    AppMain();
    ~AppMain() override;

    // --- life cycle -------------------------------------------------------------
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool bPause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- screen state machine ---------------------------------------------------------
    State TriggerAppState(Command command, bool bPlaySFX);
    State GetCurrentUIState() const { return appStateMachine.CurrentState(); }
    State GetPreviousUIState() const { return appStateMachine.PreviousState(); }
    const AppStateMachine& StateMachine() const { return appStateMachine; }
    void ResetToMainMenu();

    // --- start-up and data ------------------------------------------------------
    std::string GetLocString(std::string_view key) const;
    void LoadLocalizationDB(const Engine::Json* locDB);
    bool IsOnline();
    void InitServerManifest();
    void InitGameDataFromManifest();
    Engine::Routine LoadServerFiles(VelmoraServer::Manifest diffManifest, std::function<void()> serverLoadDoneCallback);
    void UpdateGameDataOnAppResume();
    void GameMapInitFinish();
    void StartGiftTimer();
    void InitAfterObjectPoolLoad();
    void onCompleteTimerFTUE();
    void AudioInit();
    void SetLowPowerMode(bool bOn);
    void DeleteUserData();
    void ResetGameData();
    // Ends the game at the end of this frame (the back key on the main menu).
    void QuitGame();
    // The system's address opener of the current services; null when addresses are not opened.
    Platform::UrlOpener* UrlOpener() const;
    Platform::Sharing* Sharing() const; // null: nothing to share with
    // The frame drawn last, read back (rows top to bottom); false where the host cannot.
    bool CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // The rewarded-video advert service of the current services; null when there is none.
    Platform::AdvertService* Adverts() const;
    // An advert can be offered: the service and the advert screen are there.
    bool OffersVideoAds() const;

    // --- run hand-off -------------------------------------------------------------
    void PauseGame(bool bPaused);
    // The level tagged "main" once the tutorial is played, else the tutorial.
    void PlayLevel();
    // Loads the level through the run controller, which sends New or Back.
    bool SetCurrentWorldAndLevel(int32_t worldId, int32_t levelId, const Engine::Json* levelData = nullptr);
    void RestartGame();
    // A rider's death or fall; ignored while the run controller's god mode is on.
    void GameOver(bool bLevelPassed, DeathCollisionType deathType);
    bool IsGameOver() const;
    bool IgnoreExecution() const;
    void CleanUpLevel();
    // Straight to the character-select state, leaving any run (the automation's and
    // --play's way in, as if the player had walked the menus).
    void EnterCharacterSelect();
    // The run controller on the "GameWorld" object; null when the scene has none.
    Frostrun::GameWorld* gameWorld() const;
    void PlayGameMusic(sfxMusicController::Track track) { PlayMusic(track); }
    void StopGameMusic() { StopAllMusic(); }

    // The figures of the last completed run, as the level-complete screen shows them.
    struct LevelResult {
        WorldAndLevel level;
        int score = 0;
        int coins = 0;
        int previousHighScore = 0;
        bool bNewHighScore = false;
        int stars = 0;
        bool bTrophy = false;
    };
    const std::optional<LevelResult>& LastResult() const { return mLastResult; }
    // A first-time hint: the overlay's gesture (a uiFTUE::ftueAnimation) and a Simple
    // pop-up of the localized key, both for duration seconds.
    void DisplayFTUE(int ftueAnim, std::string_view locTextKey, float duration);
    // Sends Tutorial, then fills the tutorial dialog and refreshes it.
    void DisplayTutorialDialog(std::string_view messagelLocID, std::string_view imageResourcePath,
                               std::string_view buttonLabelLocID);
    // The run's screens on the scene's interface canvas; null when the scene has none.
    RunScreens* Screens() const;

    // --- transition callbacks (run after the machine has moved) -------------------
    void cbCredits();
    void cbMainMenuToOptions();
    void cbOptionsToMainMenu();
    void cbMainMenu();
    void cbCharSelect();
    void cbBoostSpinner();
    void cbLevelSelect();
    void cbStartNewGame();
    void cbPauseGame();
    void cbUnpauseGame();
    void cbGameOptions();
    void cbControlOptions();
    void cbOptionsToPause();
    void cbDebug();
    void cbLanguageSelect();
    void cbTutorialShow();
    void cbTutorialHide();
    void cbContinueGame();
    void cbGameOver();
    void cbLevelComplete();
    void cbReturnLevelComplete();
    void cbLevelCompleteDone();
    void cbRateGame();
    void cbGift();
    void cbViewGiftAd();
    void cbViewRewardAd();
    void cbViewCrossPromoAd();

    // --- game service and telemetry (AppMainServices.cpp) ---------------------------
    Frostrun::GameCenter* GameCenterService() const { return mGameCenter.get(); }
    TelemetryManager* Telemetry() const { return mTelemetry.get(); }
    // The options' switch: kept in the preferences, applied at once.
    bool IsTelemetryOn() const;
    void SetTelemetryEnabled(bool bOn);
    // Waiting events reach the analytics service's storage.
    void FlushTelemetry();
    // Signed in, and the scene has the board screen.
    bool CanOpenLeaderBoard() const;
    // The board screen (achievements and endless scores) over the menu; nothing when it cannot open.
    void OpenLeaderBoard();
    // Every death of the rider (the run controller calls it once per death).
    void RiderDied();

    // --- tuning -------------------------------------------------------------------
    void SetupTuningVariables();
    TuningManager* GlobalTuningManager() const { return mTuningManager.get(); }
    // For the folders below: a named value registered late keeps a saved value.
    bool AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange);
    float TuningValue(std::string_view name, float fallback) const;

    // --- exposed state --------------------------------------------------------------
    Tinmoth::Toolbox::LocalizationDatabase* LocStringDB() const { return mLocStringDB.get(); }
    InputMapper* InputMapping() const { return mInputMapping; }
    SoundBank* uiSoundBank() const { return mSoundBank; }
    sfxMusicController* sfxMusic() const { return mMusic; }
    bool Paused() const { return mbPaused; }
    bool EnablePlayerControl() const { return mbEnablePlayerControl; }
    // The script's `speed` step drives the course without the rider, who steps
    // out of the run: the run's "Distance" then grows as the rider's would.
    void SetScriptedRide(bool bOn);
    // The rider takes part in the run (the fly-through and the scripted ride leave it out).
    void SetRiderInPlay(bool bInPlay);
    void SetEnablePlayerControl(bool bOn) { mbEnablePlayerControl = bOn; }
    bool DebugFreeSpin() const { return mbDebugFreeSpin; }
    bool IsInitialised() const { return mbInitialised; }
    Engine::GameObject* Player() const;
    VelmoraServer::Server* Server() const { return mServerMan.get(); }
    GameMetrics* Metrics() const { return mMetrics.get(); }
    Frostrun::GameInit* GameInit() const { return mGameInit.get(); }
    Frostrun::GameMap* GameMap() const { return mGameMap.get(); }
    Frostrun::AssetLoader* AssetLoader() const { return mAssetLoader.get(); }
    Frostrun::ObjectPool* ObjectPool() const { return mObjectPool.get(); }
    GiftManager* GiftMan() const { return mGiftManager; }
    Frostrun::NotificationManager* NotificationManager() const { return mNotificationManager.get(); }
    SimpleGameTimer* FtueTimer() const { return ftueTimer; }
    int DataLoadCount() const; // finished data loads since start-up
    bool IsServerCheckPending() const; // the background manifest check or its reload is not done
    bool IsNewDataWaiting() const;     // newer data is cached and waits for the main menu
    Engine::GameObject* InfiniteTreadmill() const;
    // The treadmill component on that object; null when the scene has none.
    Frostrun::InfiniteTreadmill* Treadmill() const;
    Frostrun::LevelBuilder* LevelBuilder() const { return mLevelBuilder.get(); }

    // Values adjustable in the scene and by tuning.
    float swipeMinDistance = 15.0f;
    float swipeAllowedVariance = 45.0f;
    float timeScale = 1.0f; // restored when the game is unpaused
    bool ShowJumpGraph = false;
    bool ShowPlayerPosition = false;

    bool mbDeleteObjectsAfterLevel = false;
    bool mbToggleGiftTime = false;
    bool mbResetAchievements = false;
    bool mbDebugFreeSpin = false;
    float mSwipeMaxVelocity = DEFAULT_MAX_SWIPE_VELOCITY;

private:
    friend class GameDataLoader; // fills the managers we own

    void Init();
    void ReleaseGlobal();
    void BuildStateMachine();
    void SaveGiftState();
    void PlayMusic(sfxMusicController::Track track);
    void StopAllMusic();
    void MoveMixerToSnapshot(const char* snapshot);
    void ApplyFrameRateCap();
    // Level complete: banks the coins, stores the high score and saves, whatever screen shows it.
    void ScoreCompletedLevel();
    // From a run into the menus: the course recycled, the run controller and its HUD off.
    void LeaveRun();
    // Whether the screen a state shows exists yet (the menus and services bring theirs).
    bool HasScreenFor(State state) const;
    // The cross-promotion screen shares the advert state with the video advert screen.
    bool HasCrossPromoScreen() const;
    // The HUD and the death overlay off, for the screens that end or interrupt a run.
    void HideRunHud();
    // Shows the advert screen (hiding what it covers) and starts an advert on it.
    void ShowVideoAdScreen(uiVideoAd& screen);
    void PlayOn();
    // Shows or hides one of the run's screens; nothing when the scene has none.
    static void ShowScreen(uiBASE* screen, bool bShow);
    void OfferPauseButtons(uiPauseMenu& pause) const;
    void ShowMenuScreen(uiBASE* screen);
    void ShowLoadingText(bool bShow);
    void SetBackground(bool bOn);
    // A screen of that kind under the UI canvas, shown or not; null when the scene has none.
    template <class T>
    T* FindScreen() const {
        Engine::GameObject* canvas = gameObject()->GetScene().Find(UI_CANVAS_PATH);
        return canvas ? canvas->GetComponentInChildren<T>(true) : nullptr;
    }
    // The level builder's sources: the world map, the catalogue and the server as they are now.
    void WireLevelBuilder();
    // The treadmill's sources after a data load (null pool: before the old one goes).
    void WireTreadmill(bool bDataLoaded);
    // The rider's defaults, its model's pool and catalogue, and the selected character, after a data load.
    void WireRider();
    // A pickup's pop-up on the HUD: points over the rider, coins, an extra life.
    void CoursePopup(int kind, int amount);
    Platform::PreferenceStore* Prefs() const;
    Platform::DataFolder* Data() const;
    void InitGameServices();
    // A finished level to the telemetry and the game service.
    void ReportCompletedLevel(bool bFirstTutorial);
    // A command about to be sent: the telemetry of the moment it marks.
    void ReportCommand(Command command);

    AppStateMachine appStateMachine;
    std::unique_ptr<GameDataLoader> mDataLoader;
    std::unique_ptr<Tinmoth::Toolbox::LocalizationDatabase> mLocStringDB;
    std::unique_ptr<TuningManager> mTuningManager;
    Platform::HttpClient* mHttp = nullptr; // the host's; null: no server client
    std::unique_ptr<VelmoraServer::Server> mServerMan;
    std::unique_ptr<Frostrun::NotificationManager> mNotificationManager;
    std::unique_ptr<Frostrun::GameCenter> mGameCenter;
    std::unique_ptr<TelemetryManager> mTelemetry;
    std::unique_ptr<GameMetrics> mMetrics;
    std::unique_ptr<Frostrun::GameInit> mGameInit;    // null until the first data load
    std::unique_ptr<Frostrun::GameMap> mGameMap;      // null until the first data load
    std::unique_ptr<Frostrun::AssetLoader> mAssetLoader;
    std::unique_ptr<Frostrun::ObjectPool> mObjectPool;
    std::unique_ptr<Frostrun::LevelBuilder> mLevelBuilder;
    // What objects on the course report to until the run controller exists:
    // score and coins into the metrics, shared sounds. Rebuilt with each pool.
    std::unique_ptr<Frostrun::TrackCounters> mTrackCounters;
    std::unique_ptr<Frostrun::CourseRunHooks> mCourseHooks;
    GiftManager* mGiftManager = nullptr;  // on our own object; null when the scene has none
    SimpleGameTimer* ftueTimer = nullptr; // on our own object

    InputMapper* mInputMapping = nullptr; // on our own object; null when the scene has none
    SoundBank* mSoundBank = nullptr;      // null: no interface sounds
    sfxMusicController* mMusic = nullptr; // null: no music
    Engine::GameObjectId mPlayer;           // the object tagged "Player"; null until the run scene has one
    Engine::GameObjectId mInfiniteTreadmill; // the object tagged "InfiniteTreadmill"
    Engine::GameObjectId mGameWorld;         // the object named "GameWorld"
    std::optional<LevelResult> mLastResult;  // none until a level is completed

    bool mbPaused = false;
    bool mbEnablePlayerControl = false;
    bool mbInitialised = false;
    bool mbScriptedRide = false;
};

} // namespace Frostrun
