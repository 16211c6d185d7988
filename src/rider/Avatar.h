// The rider: the one object the player steers down the course. It works out a
// forward speed every frame and hands it to the treadmill (the course comes to
// the rider), moves itself sideways, follows the ground with one downward ray,
// jumps, hops and spins its trick gimbal, and reacts to what it touches by tag.
// On the game scene's "Rider" object; the run controller drives it and hands it
// the run's hooks (AvatarRunHooks).
//
// Frame rate: the speed and steering steps are designed "per frame at 60 fps";
// they are applied per 1/60 s of game time, so a ride is the same at any frame rate.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "rider/GameOverStates.h"
#include "rider/TrickCounter.h"
#include "rider/TrickLanding.h"
#include "rider/TrickLerpInfo.h"
#include "rider/TrickSequence.h"
#include "track/DeathCollision.h"

namespace Engine { class Animator; class RigidBody; }

namespace Frostrun {

class AvatarCharacterModel;
class AvatarRunHooks;
class GameInit;
class Guid;
class InfiniteTreadmill;
class SnowPowder;
class TrailLine;

// The rider's state bits (mAvatarState).
using AvatarState = std::uint32_t;
inline constexpr AvatarState AVATAR_STATE_NONE = 0;   // dead, finished, or not yet reset
inline constexpr AvatarState AVATAR_STATE_ALIVE = 1;  // in play
inline constexpr AvatarState AVATAR_STATE_IN_AIR = 2; // no ground within reach below
inline constexpr AvatarState AVATAR_STATE_TRICK = 4;  // a trick spin runs

// The rider's sound sources: child objects of these names carrying an AudioSource.
enum class RiderSound {
    JumpLanding, SnowJump, SnowCarve, Smack, FemaleSmack, GameOver, AirSpin, Confetti, SecondChance, ComboSting, Count
};

class Avatar : public Engine::Component {
public:
    static constexpr float UPDATE_DELAY = 0.2f;          // seconds between effect refreshes
    static constexpr float DIST_TO_GROUND = 0.2f;        // metres: closer is on the ground
    static constexpr float AVATAR_GROUND_BUFFER = 0.05f; // the gimbal's height above the feet
    static constexpr float RAYCAST_HEIGHT = 100.0f;
    static constexpr float SNOW_MIXER_VOL_OFF = -80.0f;  // decibels
    static constexpr float CARVE_DEAD_ZONE = 0.05f;
    static constexpr float STEER_DAMPENING_IN_AIR = 0.5f;
    static constexpr float BELOW_WORLD_Y = -20.0f;
    static constexpr float DESIGN_FRAME_RATE = 60.0f;    // the per-frame tunables mean frames at this rate
    static constexpr float JUMP_DROP_VELOCITY = -20.0f;  // metres per second after the arc
    static constexpr const char* GIMBAL_NAME = "TrickGimbal";
    static constexpr const char* GROUND_LAYER = "GameWorld";
    static constexpr const char* SNOW_LOOP_PARAMETER = "SnowLoopVolume";
    static constexpr const char* DEBRIS_LAYER = "Debris";

    Avatar();

    // ---- life cycle ----
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // ---- wiring ----
    // Not owned; null means no run: the rider moves but reports nothing (logged once).
    void SetRunHooks(AvatarRunHooks* hooks);
    AvatarRunHooks* RunHooks() const { return mHooks; }
    // Registers every tunable under its tuning name with its current value; the
    // application calls it at start-up (Start does it too when the hooks are set).
    void RegisterTuning();
    // The game-init values "DefaultJumpHeight", "DefaultJumpDuration" and "ExtraSpinScore", after each data load.
    void SetDefaultValues(const GameInit& gameInit);
    void SeedTrickRandom(std::uint32_t seed) { mTrickRandom.seed(seed); }

    // ---- tuning changes (re-read by name) ----
    void OnForcesTuningChange();
    void OnSteeringFollowChange();
    void OnSteeringAngleChange();
    void OnJumpHeightUpdate();
    void OnJumpDurationUpdate();
    void OnHopHeightUpdate();
    void OnHopDurationUpdate();
    void OnAngleRotateAmtUpdate();
    void OnRotateAngleMaxUpdated();
    void OnTrickDurationUpdated();
    void OnPlayerMassUpdated();
    void updateSnowLoopSFXVol(float dB);

    // ---- controls (the run controller, once per frame) ----
    void ControlSteering(float steer); // -1..1; positive turns like ControlLeft
    void ControlLeft();
    void ControlRight();
    void Crouch();

    // ---- jumps ----
    void Jump(const Engine::Vec2& trickDir);
    void Jump(const Engine::Vec2& trickDir, float height, float duration, bool bAddRampBonus);
    void Hop();
    void jumpIfNotJumping();
    void StopJump();
    void EndJumpSequence();
    bool IsJumping() const; // a jump routine runs

    // ---- tricks ----
    void ControlTrickLeft(float intensity);
    void ControlTrickRight(float intensity);
    void ControlTrickForward(float intensity);
    void ControlTrickBackward(float intensity);
    void randomAirTrick();
    bool trickIsActive() const;
    void SetupTrick(const Engine::Vec2& swipeDir, float intensity);
    void TrickLerpFinshed();
    void CheckTrickSequence();

    // ---- the run (the run controller) ----
    void StartAvatar();
    void KillPlayerSetup(GameOverStates state, DeathCollisionType deathType);
    void ResetDirectionalForces();
    void ResetPosition(const Engine::Vec3& pos);
    void ResetAvatar(const Engine::Vec3& pos);
    void LoadCharacter(const Guid& characterGuid);
    void Reset();
    AvatarCharacterModel* CharacterModel() const { return mCharacterModel; }
    bool FullBreaks() const { return mbFullBreaks; }
    void SetFullBreaks(bool bOn) { mbFullBreaks = bOn; }

    // ---- state ----
    bool CheckStatus(AvatarState s) const { return (mAvatarState & s) == s; }
    void AddStatus(AvatarState s);
    void RemoveStatus(AvatarState s);
    void SetStatus(AvatarState s);
    // bEdgeUp: all bits of statusFlag set now; returns whether that differs from before the last change.
    bool CheckStatusEdge(AvatarState statusFlag, bool& bEdgeUp) const;
    bool IsDead() const { return !CheckStatus(AVATAR_STATE_ALIVE); }
    AvatarState State() const { return mAvatarState; }

    // ---- reads (run controller, HUD, camera, tests) ----
    float ForwardSpeed() const { return currentDirectionalForce.z; }
    float Yaw() const; // degrees, -180..180
    int JumpCount() const { return mJumpCount; }
    bool OnHop() const { return onHop; }
    float LongJump() const { return mLongJump; }
    int LogCount() const { return mLogCounter.Value(); }
    const TrickSequence& TrickSeq() const { return mTrickSeq; }
    const TrickLerpInfo& TrickLerp() const { return mTrickLerpInfo; }
    // Spin-ladder points the spins of the jump in the air have earned so far.
    int SpinPoints() const { return mJumpSpinPoints; }
    // What the last landing did with its spins (clean or bad, the combination and its points).
    const TrickLanding& LastTrickLanding() const { return mLastLanding; }
    int ExtraSpinScore() const { return mExtraSpinScore; }
    float PercentAcceleration() const { return percentAcceleration; }
    float PercentDeceleration() const { return percentDeceleration; }
    bool SnowLoopOn() const { return mbSnowLoopOn; }
    float SnowLoopVolume() const { return mSoundVolumeSnowLoop; }
    bool ShineShown() const;
    bool SpinStreakShown() const; // any of the four
    int SoundPlays(RiderSound sound) const { return mSoundPlays[static_cast<std::size_t>(sound)]; }
    Engine::GameObject* Gimbal() const;
    // The death animation state of a death type ("Death_Trip_Slide" for any unknown one).
    static const char* DeathAnimationState(DeathCollisionType deathType);
    static const char* SoundObjectName(RiderSound sound);

    // ---- tunables (designer values; the tuning names in RegisterTuning) ----
    float ForwardForce = 1.0f;         // speed gained per 1/60 s at full acceleration
    float ForwardSpeedMin = 0.0f;
    float ForwardSpeedMax = 30.0f;
    float SteeringFriction = 1.0f;     // speed lost per 1/60 s at full deceleration
    float inputSteeringFollow = 0.6f;  // share of the steering error closed per 1/60 s
    float SteeringMaxAngle = 10.0f;    // degrees, largest analog step per 1/60 s (before the follow share)
    float ROTATEANGLEMAX = 40.0f;      // degrees either way
    float ROTATEAMT = 1.0f;            // degrees per 1/60 s of digital steering; trick nudge
    float AdjustToCenterSpeed = 1.2f;  // per second
    float defaultJumpHeight = 3.0f;    // metres
    float defaultJumpDuration = 0.6f;  // seconds
    float maxHopHeight = 0.5f;         // metres
    float maxHopDuration = 0.02f;      // seconds
    int maxJumps = 1;
    float trickHorizontalFastest = 0.5f; // seconds
    float trickHorizontalSlowest = 1.5f;
    float trickVerticalFastest = 0.5f;
    float trickVerticalSlowest = 1.5f;
    float TrickPercentInputBlock = 0.9f;
    Engine::Vec3 LandingTolerances{50, 50, 50}; // degrees: pitch, yaw (z unused)
    float fxPowderSizeMin = 1.0f;
    float fxPowderSizeMax = 4.0f;
    bool UseJumpCurve = false;
    std::vector<Engine::Vec2> JumpCurve; // (t, height share) keys, straight lines between; empty means 0

private:
    struct JumpArgs {
        Engine::Vec2 trickDir;
        float height = 0.0f;
        float duration = 0.0f;
        bool bAddRampBonus = false;
    };

    AvatarRunHooks* Hooks() const; // null (logged once) when no run is wired
    InfiniteTreadmill* Treadmill() const;
    Engine::Animator* GetAnimator() const;
    Engine::RigidBody* Body() const;
    float FrameSteps() const; // this frame's game time in 1/60 s
    float JumpCurveAt(float t) const;

    // ---- motion ----
    void UpdateForwardSpeed(float steps);
    void AdjustToCenter();
    void setAvatarRotation(float deg);
    void addToAvatarRotation(float r);
    void CheckBelowWorld();
    void RecordDistance(float stepLength);

    // ---- ground ----
    Engine::Routine CharacterMovement();
    void GroundStep();
    bool CastGroundRay(Engine::RaycastHit& hit) const;
    bool IsCloseToGround(const Engine::RaycastHit& hit) const;
    void TiltGimbal(const Engine::RaycastHit& hit);
    void SetTrailsActive(bool bOn);

    // ---- jumps ----
    void StartJumpRoutine(const JumpArgs& args);
    Engine::Routine JumpRoutine(JumpArgs args);
    bool TakeOffForTrick(); // the jump a trick asked for on the ground; never a trick itself
    void StartSpin(int which, float intensity); // 1 left, 2 right, 3 forward, 4 backward

    // ---- contacts ----
    void PickUp(Engine::GameObject& o);
    void JudgeLanding();
    void LethalContact(Engine::GameObject& o, bool bLethal);

    // ---- effects and sound ----
    void PlayState(std::string_view state, float normalizedTime = 0.0f);
    void CrossFadeState(std::string_view state, float seconds);
    void SetAnimBool(std::string_view name, bool bValue);
    void SetAnimInt(std::string_view name, int value);
    void SetSnowLoop(bool bOn);
    void PlaySound(RiderSound sound);
    void PlayDeathAnimSound(DeathCollisionType deathType);
    void ShowShine(bool bShow);
    void ShowSpinStreak(int which); // -1 hides all; 0 left, 1 right, 2 forward, 3 back
    void UpdatePowder();

    AvatarRunHooks* mHooks = nullptr;            // null means no run
    mutable bool mbNoHooksLogged = false;
    bool mbTuningRegistered = false;
    AvatarCharacterModel* mCharacterModel = nullptr; // on this object; null means no model
    Engine::GameObjectId mGimbal;
    Engine::GameObjectId mTreadmill;
    Engine::GameObjectId mShine;                  // null id: no shine effect
    std::array<Engine::GameObjectId, 4> mStreaks{}; // left, right, forward, back; null ids: none
    std::array<Engine::GameObjectId, static_cast<std::size_t>(RiderSound::Count)> mSounds{};
    std::array<int, static_cast<std::size_t>(RiderSound::Count)> mSoundPlays{};
    std::vector<TrailLine*> mTrails;              // this object's and its children's, found at Awake
    SnowPowder* mPowder = nullptr;                // null: no powder effect
    std::uint32_t mGroundMask = 0;                // the "GameWorld" layer bit

    AvatarState mAvatarState = AVATAR_STATE_NONE;
    AvatarState mPrevAvatarState = AVATAR_STATE_NONE;
    Engine::Vec3 currentDirectionalForce;         // z: forward speed, course units per second
    float percentAcceleration = 1.0f;
    float percentDeceleration = 0.0f;
    bool mbFullBreaks = true;
    float _delayTimer = 0.0f;                     // seconds towards the next effect refresh

    Engine::RoutineHandle mJumpRoutine;           // null means no jump runs
    Engine::RoutineHandle mGroundRoutine;
    int mJumpCount = 0;                           // real jumps since the last landing (hops do not count)
    bool onHop = false;                           // the running routine is a hop
    bool mbTakingOff = false;                     // a jump routine is in its rising half
    float mLongJump = 0.0f;                       // course distance since take-off

    TrickSequence mTrickSeq;
    TrickLerpInfo mTrickLerpInfo;
    LogCounter mLogCounter;                       // log bounces since the last ground contact
    int mJumpSpinPoints = 0;                      // spin-ladder points of the spins since the last landing
    TrickLanding mLastLanding;                    // the last landing's trick result
    // Each landing is scored into this one; it and the last landing keep room for a
    // long combination name, so landing mid-run copies no name to the heap.
    static constexpr std::size_t TRICK_NAME_RESERVE = 48;
    TrickLanding mLanding;
    int mExtraSpinScore = TrickScoring::DEFAULT_EXTRA_SPIN_SCORE; // points per spin beyond four
    std::minstd_rand mTrickRandom{0x5EEDu};

    Engine::GameObjectId mTrigObject;             // object of the last trigger-entry report; null: none
    Engine::GameObjectId mExitObject;             // object of the last trigger-exit report; null: none

    float mSoundVolumeSnowLoop = 0.0f;            // decibels restored when the loop comes back
    bool mbSnowLoopOn = false;
    bool mbAnimJump = false;                      // the animator bools as last set
    bool mbAnimOnTrick = false;
    bool mbAnimCarving = false;
    float mPlayerMass = 1.0f;                     // kilograms, when there is no rigid body
    bool mbJumpHeightTuned = false;               // the tuning screen changed "Jump Height": it beats the character's
    bool mbJumpDurationTuned = false;             // the same for "Jump Duration"
};

} // namespace Frostrun
