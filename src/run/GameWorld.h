// GameWorld: the run controller. One component on the game scene's "GameWorld"
// object, reached as AppMain's gameWorld. It loads the chosen level, starts
// the course after the countdown, maps input to the rider every frame, decides
// what a death means (a free retry, a continue from the last checkpoint, the
// end of an endless run), ends the run at the finish and keeps the coin bank's
// operations. It is what the rider and the track objects ask of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/resources/Json.h"
#include "engine/routines/RoutineHandle.h"
#include "progression/SpinnerBoosts.h"
#include "progression/WorldAndLevel.h"
#include "rider/AvatarRunHooks.h"
#include "rider/GameOverStates.h"
#include "rider/StatusEffectHooks.h"
#include "toolbox/Guid.h"
#include "track/DeathCollision.h"
#include "track/PickupRemoveMethod.h"
#include "track/TrackSequenceInfo.h"
#include "track/TrackStatusEffects.h"

namespace Engine { class AudioSource; class Camera; class GameObject; }

namespace Frostrun {

class AppMain;
class CourseRunHooks;
class Avatar;
class CameraLookAndFollowPresets;
class GameMetrics;
class InfiniteTreadmill;
class LevelInfo;
class RunHud;
class SlalomTracker;
class StatusEffectTracker;

class GameWorld : public Engine::Component, public AvatarRunHooks, public StatusEffectHooks, public TrackStatusEffects {
public:
    using GameOverStates = Frostrun::GameOverStates;
    using WorldAndLevel = Frostrun::WorldAndLevel;
    enum class ControlScheme { FLICK = 0, ANALOG = 1, TAP = 2 };

    static constexpr float GAMEOVER_DELAY = 2.0f;
    static constexpr int NUM_FINAL_CHANCES = 1;
    static constexpr int DEFAULT_NUM_RETRY = 3;
    static constexpr const char* LEVEL_MAIN_TAG = "main";
    static constexpr const char* LEVEL_TUTORIAL_TAG = "tutorial";
    static constexpr int DEFAULT_PERFECT_SLALOM_BONUS = 100;
    static constexpr int COIN_PRICE_FINAL_CHANCE = 500;
    static constexpr float TRICK_INTENSITY = 0.8f;
    static constexpr float CRASH_SHAKE_STRENGTH = 0.5f; // metres
    static constexpr float CRASH_SHAKE_SECONDS = 0.45f;
    static constexpr double JUMP_BUFFER_SECONDS = 0.1; // a jump pressed this soon before landing is kept
    static constexpr float LANDING_BUFFER_HEIGHT = 2.0f; // metres above the snow: 0.1 s of the fall

    GameWorld();
    ~GameWorld() override;

    // ---- life cycle ----
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- level and run ----
    // Chooses and loads a level; sends New on success, Back on failure. levelData
    // (a whole level file) replaces the level's own when given.
    bool SetCurrentWorldAndLevel(int32_t worldId, int32_t levelId, const Engine::Json* levelData = nullptr);
    void Restart();
    void StartCourse();
    void StartCourseCountdownDone();
    void ContinueGame();
    void GameOver(bool bLevelPassed, DeathCollisionType deathType);
    void CleanUpGameWorld();
    void Reset();
    void ResetNumRetries();
    bool GiveUserSecondChance() const override;
    bool GiveUserFinalChance() const { return numFinalChance > 0; }
    void DecrementSecondChance() { if (numRetry > 0) --numRetry; }
    void DecrementFinalChance() { if (numFinalChance > 0) --numFinalChance; }
    bool IsCurrentWorldLevelEndless() const override;
    bool PlayedFirstTimeTutorial() const;
    void SetPlayedFirstTimeTutorial(bool bPlayed);
    void EnableGameHUD(bool bShow) override;

    GameOverStates GameOverState() const { return mGameOverState; }
    WorldAndLevel CurrentWorldAndLevel() const { return mCurrWorldAndLevel; }
    const LevelInfo* CurrentLevelInfo() const { return mCurrentLevelInfo; }
    // The last checkpoint's course position; none before the course is laid.
    std::optional<TrackSequenceInfo> CurrWaypoint() const;
    int NumRetry() const { return numRetry; }
    int NumFinalChance() const { return numFinalChance; }
    float StartDistance() const { return mStartDist; }
    bool CrossedFinishLine() const override { return mbCrossedFinishLine; }
    void SetCrossedFinishLine(bool bCrossed) override { mbCrossedFinishLine = bCrossed; }
    bool GodMode() const override { return mbGodMode; }
    void EnableGodMode(bool bOn) override { mbGodMode = bOn; }

    // ---- coins (PlayerCoinBank of the MAIN container); negative amounts are refused ----
    bool BankCoins(int coinAmt);
    bool HasEnoughCoins(int itemPrice) const;
    int GetBankedCoinAmt() const;
    std::string GetBankedCoinAmtFormatted() const;
    bool UseCoins(int coinAmt);

    // ---- boosts won for the next run (kept until a run uses them) ----
    SpinnerBoosts& Boosts() { return mBoosts; }
    const SpinnerBoosts& Boosts() const { return mBoosts; }
    // The boosts this run rides with: the spinner's (taken from Boosts at the
    // start) and the selected character's, each added once per run.
    const SpinnerBoosts& RunBoosts() const { return mRunBoosts; }

    // ---- status effects (the tracker on this object) ----
    // Null before Awake.
    StatusEffectTracker* Effects() const;
    // StatusEffectHooks
    Engine::GameObject* PlayerObject() const override;
    Engine::GameObject* RunObject() const override { return gameObject(); }
    TrackRunHooks* Course() const override;
    // The course's hooks, which hand the pickups' effects to this run; null: none.
    void SetCourse(CourseRunHooks* course);
    // TrackStatusEffects
    float TrackEffectValue(TrackStatusEffect effect) override;
    void StartTrackEffect(TrackStatusEffect effect, float seconds) override;
    float TrackBoostExtraSeconds(PickupType pickupType) override;
    void PickupRecycled(int instanceId) override;

    // ---- character ----
    void SetSelectedCharacter(const Guid& characterGuid);
    void SelectCharacter(const Guid& characterGuid);
    const Guid& SelectedCharacter() const { return mCharacterGuid; }

    // ---- services to the track ----
    void HandlePickupObject(Engine::GameObject* go, PickupRemoveMethod removeMethod);
    DeathCollisionType GetDeathAnimation(const Engine::GameObject* o) const override;
    static const char* GetDeathAnimationString(DeathCollisionType deathColType);
    void PlaySFX(std::string_view clip, float pitch);

    // ---- cameras ----
    void FlipCamera(bool bFlip);
    void ToggleFlipCamera() { flipCamera = !flipCamera; }
    float GetCameraFacingAngle() const;
    bool CamerasFlipped() const { return mbCamerasFlipped; }
    Engine::GameObject* ActiveCamera() const;
    // The active camera's preset name ("default", "deathByPit", "finishLine"); "" without presets.
    std::string ActiveCameraPreset() const;

    // ---- slalom ----
    // The tracker in use, taken from the pool ("SlalomTracker") and hung under
    // this object when there is none; null when the pool cannot make one.
    SlalomTracker* GetSlalomTracker();
    SlalomTracker* SlalomTrackerInUse() const; // null when no slalom runs
    // Resets the tracker in use and gives it back to the pool (its counts are kept as the last slalom's).
    void RemoveSlalomTracker();
    // The game-init "PerfectSlalomBonus", DEFAULT_PERFECT_SLALOM_BONUS when absent.
    int PerfectSlalomBonus() const;
    struct SlalomTally {
        int streak = 0, passed = 0, missed = 0;
        bool bPerfect = false; // the end gate paid the perfect bonus
    };
    // The slalom that ended last in this run (zeros before any).
    const SlalomTally& LastSlalom() const { return mLastSlalom; }
    void NoteSlalomPerfect() { mbSlalomPerfect = true; }

    // ---- wiring ----
    Avatar* avatar() const;
    void SetHud(RunHud* hud) { mHud = hud; }
    RunHud* Hud() const { return mHud; }

    // ---- tuning callbacks ----
    void OnGodModeEnable(float value) { mbGodMode = value == 1.0f; }
    void onControlSchemeSwitch(float value) { AvatarControlScheme = value != 0.0f ? ControlScheme::ANALOG : ControlScheme::FLICK; }
    void onTestVisualsChanged(float value) { EnableTestVisuals = value == 1.0f; }

    // ---- AvatarRunHooks ----
    bool Paused() const override;
    bool EnablePlayerControl() const override;
    void SetEnablePlayerControl(bool bOn) override;
    bool IsGameOver() const override { return mGameOverState != GameOverStates::NONE; }
    bool IgnoreExecution() const override;
    void AppGameOver(bool bLevelPassed, DeathCollisionType deathType) override;
    void RunGameOver(bool bLevelPassed, DeathCollisionType deathType) override { GameOver(bLevelPassed, deathType); }
    void AddCounter(AvatarCounterSet set, std::string_view key, int amount) override;
    void AddCounterFloat(AvatarCounterSet set, std::string_view key, float amount) override;
    void SetLongJump(AvatarCounterSet set, float distance) override;
    void ResetRunCounters() override;
    void TriggerPopUpText(Ramp::Zone zone) override;
    void ShowPopup(const std::string& text, HudTextStyle style, float seconds) override;
    void ShowRiderPopup(const std::string& text) override;
    std::string GetLocString(std::string_view key) const override;
    void PlayConfetti() override;
    void ShowDeathOverlay(bool bShow) override;
    void CancelSpeechBubble() override;
    bool SelectedCharacterIsFemale() const override;
    void AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange) override;
    float GetTuningValue(std::string_view name, float fallback) const override;
    const TrickSequenceManager* TrickList() const override;
    const PointScale* PointLadders() const override;
    TrickBoost CurrentTrickBoost() const override;
    void ShowSpeechBubble(const std::string& message, const std::string& detail) override;
    void HazardHitWhileInvulnerable() override;
    int StatusEffectValue(StatusEffectType type) const override;

    // Scene values.
    std::string FrontCameraName = "FrontCamera";
    std::string BackCameraName = "BackCamera";
    std::string AvatarName = "Rider";
    bool flipCamera = false; // the wanted view; the applied one is CamerasFlipped
    ControlScheme AvatarControlScheme = ControlScheme::ANALOG;
    bool EnableTestVisuals = false;

private:
    void ResetRunState();
    // The tracker on this object, its hooks and its sounds.
    void WireEffects();
    // Clears the effects and applies the run's boosts again; a new run first takes
    // the spinner's boosts and adds the character's.
    void ApplyRunBoosts(bool bNewRun);
    void LevelPassEvent();
    void EndlessLevelPassEvent();
    void GameOverStopTreadmill();
    Engine::Routine EndRoutine();
    Engine::Routine ContinueRoutine();
    void ContrainPlayerToWorld();
    void MapInput();
    bool NearLanding(const Avatar& rider) const;
    void ReleaseSteering();
    void SelectCameraPreset(int index);
    void SetPresetsMirroring();
    CameraLookAndFollowPresets* Presets() const;
    AppMain* App() const;
    GameMetrics* Metrics() const;
    InfiniteTreadmill* Treadmill() const;
    Engine::GameObject* FindSceneObject(const std::string& name) const;
    // The rider and the cameras, looked up once (the first time they are needed).
    void FindSceneParts();

    GameOverStates mGameOverState = GameOverStates::NONE;
    WorldAndLevel mCurrWorldAndLevel{1, 1};
    const LevelInfo* mCurrentLevelInfo = nullptr;
    Guid mCharacterGuid;
    bool mbCrossedFinishLine = false;
    bool mbGodMode = false;
    SpinnerBoosts mBoosts; // empty until the spinner draws
    SpinnerBoosts mRunBoosts; // this run's boosts; empty outside a run
    CourseRunHooks* mCourse = nullptr; // not owned; the application clears it before it goes
    bool mbCamerasFlipped = false;
    bool mbCamerasFound = false;
    bool mbBackView = false;
    bool mbSecondChanceAtDeath = false; // the free-retry decision, made once at the death
    int numRetry = DEFAULT_NUM_RETRY;
    int numFinalChance = NUM_FINAL_CHANCES;
    float mStartDist = 0.0f;
    float mLastRiderY = 0.0f;      // the rider's height last frame: rising or coming down
    double mJumpPressedAt = -1.0;  // game time of a jump kept for the landing; -1: none
    int camIndexDEFAULT = 0;
    int camIndexDEATH_BY_PIT = 0;
    int camIndexFINISH_LINE = 0;
    Engine::RoutineHandle mEndRoutine;
    Engine::RoutineHandle mContinueGameRoutine;
    Engine::GameObjectId mAvatar;
    Engine::GameObjectId mFrontCamera;
    Engine::GameObjectId mBackCamera;
    RunHud* mHud = nullptr;
    Engine::GameObjectId mSlalomTracker; // the tracker lent from the pool; null when none
    SlalomTally mLastSlalom;
    bool mbSlalomPerfect = false;       // the tracker in use earned the perfect bonus
    std::unordered_map<std::string, Engine::AudioSource*> AudioSources; // clip name -> source on this object
};

} // namespace Frostrun
