/*
 * Moves the rider, turns input into carves, jumps and spins, and reports points, pop-ups and
 * crashes to the run through AvatarRunHooks. Update sets speed and sideways position, a per-frame
 * ground routine follows the snow and advances spins, and a separate jump routine drives the
 * height; they meet in the status flags, the transform and the gimbal child. Spins collect in
 * mTrickSeq until a snow contact judges them. ResetAvatar brings the rider to life and starts the
 * ground routine, StartAvatar releases the brakes, and KillPlayerSetup clears the flags and stops
 * the routines.
 */
#include "rider/Avatar.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderFields.h"
#include "engine/time/Time.h"
#include "rider/AvatarCharacterModel.h"
#include "rider/AvatarRunHooks.h"
#include "rider/PointScale.h"
#include "rider/SnowPowder.h"
#include "rider/TrailLine.h"
#include "rider/TrickSequenceManager.h"
#include "toolbox/GameInit.h"
#include "track/ColliderGameplayData.h"
#include "track/InfiniteTreadmill.h"
#include "track/MovingHazard.h"
#include "track/Ramp.h"

namespace Frostrun {

using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// Child object names in RiderSound order, since Awake and PlaySound index by the enum value. The
// assert below checks the count but not the order, so a new sound must take the same place in
// both.
constexpr const char* SOUND_NAMES[] = {"JumpLandingSound", "SnowJumpSound", "SnowCarveSound",
                                       "SmackSound",       "FemaleSmackSound", "GameOverSound",
                                       "AirSpinSound",     "ConfettiSound",    "SecondChanceSound",
                                       "ComboStingSound"};
static_assert(std::size(SOUND_NAMES) == static_cast<std::size_t>(RiderSound::Count));

constexpr const char* STREAK_NAMES[] = {"SpinStreakLeft", "SpinStreakRight", "SpinStreakForward", "SpinStreakBack"};

// Degrees into -180..180, as the rider reads its angles.
float Normalise(float deg) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction either way is
    // enough: 270 becomes -90, 725 becomes 5, and 180 and -180 stay as they are.
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg < -180.0f) deg += 360.0f;
    return deg;
}

// Linear (not spherical) interpolation of two rotations.
Quat LerpQuat(const Quat& a, const Quat& b, float t) {
    const float sign = a.Dot(b) < 0.0f ? -1.0f : 1.0f; // the short way round
    Quat q{a.w + (b.w * sign - a.w) * t, a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
           a.z + (b.z * sign - a.z) * t};
    return q.Normalized();
}

// The share of a per-frame blend factor over `steps` frames at the design rate.
float ShareOver(float perFrame, float steps) { return 1.0f - std::pow(1.0f - perFrame, steps); }

} // namespace

Avatar::Avatar() {
    SetTicks(Engine::Tick::Update);
    mLanding.mName.reserve(TRICK_NAME_RESERVE);
    mLastLanding.mName.reserve(TRICK_NAME_RESERVE);
}

// ---- life cycle -------------------------------------------------------------

void Avatar::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // The present value is passed as the fallback, so a field missing from the data keeps its
    // default.
    auto f = [&](const char* name, float& field) { field = JsonReader::GetFloat(fields, name, field); };
    f("ForwardForce", ForwardForce);
    f("ForwardSpeedMin", ForwardSpeedMin);
    f("ForwardSpeedMax", ForwardSpeedMax);
    f("SteeringFriction", SteeringFriction);
    f("inputSteeringFollow", inputSteeringFollow);
    f("SteeringMaxAngle", SteeringMaxAngle);
    f("ROTATEANGLEMAX", ROTATEANGLEMAX);
    f("ROTATEAMT", ROTATEAMT);
    f("AdjustToCenterSpeed", AdjustToCenterSpeed);
    f("defaultJumpHeight", defaultJumpHeight);
    f("defaultJumpDuration", defaultJumpDuration);
    f("maxHopHeight", maxHopHeight);
    f("maxHopDuration", maxHopDuration);
    maxJumps = JsonReader::GetInt(fields, "maxJumps", maxJumps);
    f("trickHorizontalFastest", trickHorizontalFastest);
    f("trickHorizontalSlowest", trickHorizontalSlowest);
    f("trickVerticalFastest", trickVerticalFastest);
    f("trickVerticalSlowest", trickVerticalSlowest);
    f("TrickPercentInputBlock", TrickPercentInputBlock);
    LandingTolerances = Engine::RenderFields::ReadVec3(fields, "LandingTolerances", LandingTolerances);
    f("fxPowderSizeMin", fxPowderSizeMin);
    f("fxPowderSizeMax", fxPowderSizeMax);
    UseJumpCurve = JsonReader::GetBool(fields, "UseJumpCurve", UseJumpCurve);
    if (const Engine::Json* curve = JsonReader::Member(fields, "JumpCurve"); curve && curve->is_array()) {
        // A curve in the data replaces the one held before as a whole. Entries that are not a pair
        // of numbers are dropped, and the rest must come in rising x, since JumpCurveAt walks them
        // in stored order; an empty array leaves a flat curve of 0.
        JumpCurve.clear();
        for (const Engine::Json& key : *curve)
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number())
                JumpCurve.emplace_back(key[0].get<float>(), key[1].get<float>());
    }
}

void Avatar::Awake() {
    Engine::GameObject& self = *gameObject();
    Engine::Scene& scene = self.GetScene();
    // The gimbal, treadmill, shine, streaks and sound objects are kept as ids and looked up again
    // at each use. Their users test the result for null, so the rider still runs when one of them
    // is absent.
    if (Engine::GameObject* gimbal = self.FindChild(GIMBAL_NAME)) mGimbal = gimbal->Id();
    else Engine::Log::Error("Avatar: no child named TrickGimbal");
    if (Engine::RigidBody* body = Body()) {
        body->SetFreezeRotation(true);
        mPlayerMass = body->Mass();
    }
    if (Engine::GameObject* t = scene.FindWithTag("InfiniteTreadmill")) mTreadmill = t->Id();
    else Engine::Log::Warning("Avatar: no object tagged InfiniteTreadmill");
    mCharacterModel = GetComponent<AvatarCharacterModel>();
    mTrails.clear();
    self.GetComponentsInChildren<TrailLine>(mTrails, true);
    mPowder = self.GetComponentInChildren<SnowPowder>(true);
    if (Engine::GameObject* shine = self.FindChild("ShineEffect")) mShine = shine->Id();
    for (std::size_t i = 0; i < mStreaks.size(); ++i)
        if (Engine::GameObject* streak = self.FindChild(STREAK_NAMES[i])) mStreaks[i] = streak->Id();
    for (std::size_t i = 0; i < mSounds.size(); ++i)
        if (Engine::GameObject* sound = self.FindChild(SOUND_NAMES[i])) mSounds[i] = sound->Id();
    mGroundMask = Engine::PhysicsLayers::Mask({GROUND_LAYER});
    // Breakables' flying pieces would shove the rider about.
    if (Engine::PhysicsWorld* world = scene.Physics()) world->SetLayerCollision(self.Layer(), DEBRIS_LAYER, false);

    if (Engine::AudioDevice* device = Engine::AudioDevice::Current()) {
        Engine::AudioMixer& mixer = device->Mixer();
        // SetSnowLoop writes its off level into this same parameter, so the parameter is cleared
        // before it is read. Otherwise a muted level left by an earlier ride could be remembered
        // as the loop's normal volume.
        mixer.ClearFloat(SNOW_LOOP_PARAMETER);
        mixer.GetFloat(SNOW_LOOP_PARAMETER, mSoundVolumeSnowLoop);
    }
    ShowShine(false);
    ShowSpinStreak(-1);
    mLogCounter.SetScored([this](int points, int n) {
        AvatarRunHooks* hooks = Hooks();
        if (!hooks) return;
        hooks->AddCounter(AvatarCounterSet::WAYPOINT, "Score", points);
        hooks->AddCounter(AvatarCounterSet::WAYPOINT, "LogHops", n);
        hooks->ShowRiderPopup(std::to_string(points));
    });
    // Two jump frames made and dropped unstarted wait in the routines' free list: a jump
    // started while the last one winds down holds both, and neither allocates mid-run.
    {
        Engine::Routine::FreshFrames fresh;
        Engine::Routine first = JumpRoutine({});
        Engine::Routine second = JumpRoutine({});
    }
}

void Avatar::Start() {
    if (mHooks && !mbTuningRegistered) RegisterTuning();
}

void Avatar::SetRunHooks(AvatarRunHooks* hooks) {
    mHooks = hooks;
    mbNoHooksLogged = false;
}

AvatarRunHooks* Avatar::Hooks() const {
    // The warning appears once per SetRunHooks call, not once a frame. Code that can quietly do
    // without a run tests mHooks directly instead of calling this.
    if (!mHooks && !mbNoHooksLogged) {
        mbNoHooksLogged = true;
        Engine::Log::Warning("Avatar: no run hooks; the rider reports nothing to a run");
    }
    return mHooks;
}

InfiniteTreadmill* Avatar::Treadmill() const {
    Engine::GameObject* t = gameObject()->GetScene().Resolve(mTreadmill);
    return t ? t->GetComponent<InfiniteTreadmill>() : nullptr;
}

Engine::Animator* Avatar::GetAnimator() const { return mCharacterModel ? mCharacterModel->AnimatorComponent() : nullptr; }
Engine::RigidBody* Avatar::Body() const { return GetComponent<Engine::RigidBody>(); }
Engine::GameObject* Avatar::Gimbal() const { return gameObject()->GetScene().Resolve(mGimbal); }
float Avatar::FrameSteps() const { return Engine::Time::DeltaTime() * DESIGN_FRAME_RATE; }
float Avatar::Yaw() const { return Normalise(transform().EulerAngles().y); }

// ---- tuning -----------------------------------------------------------------

void Avatar::RegisterTuning() {
    AvatarRunHooks* hooks = Hooks();
    if (!hooks) return;
    mbTuningRegistered = true;
    // The names are keys: the handlers read the values back by the same text, letter for letter,
    // so a name has to change in both places at once. The callback captures this, so the rider
    // must still exist whenever the hooks call it.
    auto add = [&](const char* name, float value, void (Avatar::*handler)()) {
        hooks->AddTuningValue(name, value, [this, handler] { (this->*handler)(); });
    };
    add("Player Forward Force", ForwardForce, &Avatar::OnForcesTuningChange);
    add("Forward Speed Min", ForwardSpeedMin, &Avatar::OnForcesTuningChange);
    add("Forward Speed Max", ForwardSpeedMax, &Avatar::OnForcesTuningChange);
    add("Steering Friction", SteeringFriction, &Avatar::OnForcesTuningChange);
    add("Player Steering Input Follow", inputSteeringFollow, &Avatar::OnSteeringFollowChange);
    add("Player Steering Max Angle", SteeringMaxAngle, &Avatar::OnSteeringAngleChange);
    add("ROTATEANGLEMAX", ROTATEANGLEMAX, &Avatar::OnRotateAngleMaxUpdated);
    add("ROTATE_AMT", ROTATEAMT, &Avatar::OnAngleRotateAmtUpdate);
    add("Jump Height", defaultJumpHeight, &Avatar::OnJumpHeightUpdate);
    add("Jump Duration", defaultJumpDuration, &Avatar::OnJumpDurationUpdate);
    add("Hop Height", maxHopHeight, &Avatar::OnHopHeightUpdate);
    add("Hop Duration", maxHopDuration, &Avatar::OnHopDurationUpdate);
    add("trick horiz Fastest", trickHorizontalFastest, &Avatar::OnTrickDurationUpdated);
    add("trick horiz Slowest", trickHorizontalSlowest, &Avatar::OnTrickDurationUpdated);
    add("trick vertical Fastest", trickVerticalFastest, &Avatar::OnTrickDurationUpdated);
    add("trick vetical Slowest", trickVerticalSlowest, &Avatar::OnTrickDurationUpdated);
    add("Player Mass", Body() ? Body()->Mass() : mPlayerMass, &Avatar::OnPlayerMassUpdated);
}

void Avatar::OnForcesTuningChange() {
    if (!mHooks) return;
    ForwardForce = mHooks->GetTuningValue("Player Forward Force", ForwardForce);
    ForwardSpeedMin = mHooks->GetTuningValue("Forward Speed Min", ForwardSpeedMin);
    ForwardSpeedMax = mHooks->GetTuningValue("Forward Speed Max", ForwardSpeedMax);
    SteeringFriction = mHooks->GetTuningValue("Steering Friction", SteeringFriction);
}
void Avatar::OnSteeringFollowChange() {
    if (mHooks) inputSteeringFollow = mHooks->GetTuningValue("Player Steering Input Follow", inputSteeringFollow);
}
void Avatar::OnSteeringAngleChange() {
    if (mHooks) SteeringMaxAngle = mHooks->GetTuningValue("Player Steering Max Angle", SteeringMaxAngle);
}
// A designer's edit that changes the value wins over the character's own for the session.
void Avatar::OnJumpHeightUpdate() {
    if (!mHooks) return;
    const float value = mHooks->GetTuningValue("Jump Height", defaultJumpHeight);
    // Compared before the new value is stored: a callback that brings the same number back does
    // not set the flag, and the character's own jump height stays in force.
    if (value != defaultJumpHeight) mbJumpHeightTuned = true;
    defaultJumpHeight = value;
}
void Avatar::OnJumpDurationUpdate() {
    if (!mHooks) return;
    const float value = mHooks->GetTuningValue("Jump Duration", defaultJumpDuration);
    if (value != defaultJumpDuration) mbJumpDurationTuned = true;
    defaultJumpDuration = value;
}
void Avatar::OnHopHeightUpdate() {
    if (mHooks) maxHopHeight = mHooks->GetTuningValue("Hop Height", maxHopHeight);
}
void Avatar::OnHopDurationUpdate() {
    if (mHooks) maxHopDuration = mHooks->GetTuningValue("Hop Duration", maxHopDuration);
}
void Avatar::OnAngleRotateAmtUpdate() {
    if (mHooks) ROTATEAMT = mHooks->GetTuningValue("ROTATE_AMT", ROTATEAMT);
}
void Avatar::OnRotateAngleMaxUpdated() {
    if (mHooks) ROTATEANGLEMAX = mHooks->GetTuningValue("ROTATEANGLEMAX", ROTATEANGLEMAX);
}
void Avatar::OnTrickDurationUpdated() {
    if (!mHooks) return;
    trickHorizontalFastest = mHooks->GetTuningValue("trick horiz Fastest", trickHorizontalFastest);
    trickHorizontalSlowest = mHooks->GetTuningValue("trick horiz Slowest", trickHorizontalSlowest);
    trickVerticalFastest = mHooks->GetTuningValue("trick vertical Fastest", trickVerticalFastest);
    trickVerticalSlowest = mHooks->GetTuningValue("trick vetical Slowest", trickVerticalSlowest);
}
void Avatar::OnPlayerMassUpdated() {
    if (!mHooks) return;
    mPlayerMass = mHooks->GetTuningValue("Player Mass", mPlayerMass);
    if (Engine::RigidBody* body = Body()) body->SetMass(mPlayerMass);
}

void Avatar::SetDefaultValues(const GameInit& gameInit) {
    gameInit.GetGameInitValue("DefaultJumpHeight", defaultJumpHeight);
    gameInit.GetGameInitValue("DefaultJumpDuration", defaultJumpDuration);
    float extraSpinScore = static_cast<float>(TrickScoring::DEFAULT_EXTRA_SPIN_SCORE);
    gameInit.GetGameInitValue("ExtraSpinScore", extraSpinScore);
    mExtraSpinScore = static_cast<int>(extraSpinScore);
}

void Avatar::updateSnowLoopSFXVol(float dB) {
    mSoundVolumeSnowLoop = dB;
    if (Engine::AudioDevice* device = Engine::AudioDevice::Current()) device->Mixer().SetFloat(SNOW_LOOP_PARAMETER, dB);
}

// ---- state ------------------------------------------------------------------

void Avatar::AddStatus(AvatarState s) {
    // Saved on each call, even when the flag is already set, so an edge lasts for one write: after
    // the first AddStatus of IN_AIR the flag is set now and clear before, after the second it is
    // set in both.
    mPrevAvatarState = mAvatarState;
    mAvatarState |= s;
}
void Avatar::RemoveStatus(AvatarState s) {
    mPrevAvatarState = mAvatarState;
    mAvatarState &= ~s;
}
void Avatar::SetStatus(AvatarState s) {
    mAvatarState = s;
    mPrevAvatarState = s;
}
bool Avatar::CheckStatusEdge(AvatarState statusFlag, bool& bEdgeUp) const {
    // The whole mask must be present to count as set. The return value says whether that changed
    // with the last status write; bEdgeUp gives the direction, and holds the present state even
    // when nothing changed.
    bEdgeUp = (mAvatarState & statusFlag) == statusFlag;
    const bool bBefore = (mPrevAvatarState & statusFlag) == statusFlag;
    return bEdgeUp != bBefore;
}

// ---- per frame --------------------------------------------------------------

void Avatar::UpdatePowder() {
    if (!mPowder) return;
    const InfiniteTreadmill* treadmill = Treadmill();
    const float speed = treadmill ? treadmill->CurrentSpeed : 0.0f;
    if (CheckStatus(AVATAR_STATE_IN_AIR) || !(speed > 3.0f)) mPowder->Stop();
    else if (!mPowder->IsPlaying()) mPowder->Play();
}

void Avatar::Update() {
    UpdatePowder();
    if (mHooks && (mHooks->Paused() || !mHooks->EnablePlayerControl())) {
        SetSnowLoop(false);
        return;
    }
    if (!CheckStatus(AVATAR_STATE_ALIVE)) return;
    const float dt = Engine::Time::DeltaTime();
    _delayTimer += dt;
    if (_delayTimer >= UPDATE_DELAY) {
        _delayTimer = 0.0f;
        ShowShine(!mbFullBreaks && mHooks && mHooks->GiveUserSecondChance());
    }
    CheckBelowWorld();
    if (!CheckStatus(AVATAR_STATE_ALIVE)) return; // the fall ended the run

    UpdateForwardSpeed(dt * DESIGN_FRAME_RATE);
    const float z = currentDirectionalForce.z;
    const float yaw = Yaw() * Engine::DEG_TO_RAD;
    // The length is z * dt * 0.8 whatever the yaw, because sine and cosine merely share it out: at
    // yaw 30, speed 10 and dt 0.1 the step is 0.8 long, with 0.4 of it sideways.
    const Vec3 step = Vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * (z * dt * 0.8f);
    InfiniteTreadmill* treadmill = Treadmill();
    if (treadmill) treadmill->CurrentSpeed = z;

    const bool bInAir = CheckStatus(AVATAR_STATE_IN_AIR);
    const Vec3 p = transform().Position();
    // The rider takes the sideways part and stays at z 0; the forward speed went to the treadmill
    // above. In the air the sideways part is scaled by STEER_DAMPENING_IN_AIR, while
    // RecordDistance still gets the full step.
    transform().SetPosition(Vec3(p.x + step.x * (bInAir ? STEER_DAMPENING_IN_AIR : 1.0f), p.y, 0.0f));

    SetSnowLoop(!bInAir);
    if (treadmill && treadmill->CurrentSpeed < 1.0f) SetSnowLoop(false);
    RecordDistance(step.Length());
    AdjustToCenter();
}

void Avatar::UpdateForwardSpeed(float steps) {
    // Designed per frame at 60 fps: applied per 1/60 s, so the ride does not depend on the frame rate.
    float& z = currentDirectionalForce.z;
    // ResetDirectionalForces puts the brakes on and StartAvatar releases them. Under braking the
    // speed may be 0, while normal riding is held at ForwardSpeedMin or above, so the first frame
    // after release lifts a standing rider straight to that minimum.
    if (mbFullBreaks) {
        z = Engine::Clamp(z - SteeringFriction * percentDeceleration * steps, 0.0f, ForwardSpeedMax);
        AdjustToCenter();
    } else {
        // Both shares come from the carve angle in setAvatarRotation. At half the largest angle on
        // the snow they are 0.875 and 0.25, so a force of 1 and a friction of 2 give 0.875 - 0.5 =
        // 0.375 per step; at the full angle the friction acts alone.
        z = Engine::Clamp(z + (ForwardForce * percentAcceleration - SteeringFriction * percentDeceleration) * steps,
                          ForwardSpeedMin, ForwardSpeedMax);
    }
}

void Avatar::RecordDistance(float stepLength) {
    AvatarRunHooks* hooks = Hooks();
    if (hooks) hooks->AddCounterFloat(AvatarCounterSet::WAYPOINT, "Distance", stepLength);
    if (CheckStatus(AVATAR_STATE_IN_AIR)) {
        mLongJump += stepLength;
        if (hooks) hooks->AddCounterFloat(AvatarCounterSet::WAYPOINT, "AirTime", stepLength);
    } else {
        // The first ground frame after a flight reports its length and clears it, so one flight is
        // reported once; later ground frames find 0 and report nothing.
        if (mLongJump > FLT_MIN && hooks) hooks->SetLongJump(AvatarCounterSet::WAYPOINT, mLongJump);
        mLongJump = 0.0f;
    }
}

void Avatar::CheckBelowWorld() {
    if (transform().Position().y > BELOW_WORLD_Y) return;
    AvatarRunHooks* hooks = Hooks();
    if (!hooks) return;
    if (hooks->GodMode()) Reset();
    else hooks->AppGameOver(false, DeathCollisionType::PIT_FALL);
}

void Avatar::AdjustToCenter() {
    const float yaw = Yaw();
    // Takes away a share of the yaw per second: yaw 20 at speed 5 and dt 0.02 gives 20 - 20 * 0.1
    // = 18. Going through setAvatarRotation also refreshes the carve pose and the acceleration
    // shares, so a rider left alone regains its push as it straightens.
    setAvatarRotation(yaw - yaw * Engine::Time::DeltaTime() * AdjustToCenterSpeed);
    // During a trick the gimbal's rotation belongs to mTrickLerpInfo; pulling it upright here
    // would work against the spin.
    if (CheckStatus(AVATAR_STATE_TRICK)) return;
    if (Engine::GameObject* gimbal = Gimbal()) {
        Engine::Transform& t = gimbal->GetTransform();
        // A share of 0.2 per design frame. Over a frame twice as long ShareOver gives 1 - 0.8 *
        // 0.8 = 0.36, the same as two frames of 0.2 in a row.
        t.SetLocalRotation(LerpQuat(t.LocalRotation(), Quat::Identity(), ShareOver(0.2f, FrameSteps())));
    }
}

void Avatar::setAvatarRotation(float deg) {
    transform().SetEulerAngles(Vec3(0.0f, deg, 0.0f));
    if (!CheckStatus(AVATAR_STATE_ALIVE)) return;
    Engine::Animator* animator = GetAnimator();
    // Full push and no friction hold for riding straight and for the air; the carve on the ground
    // below is the one case that changes them.
    percentAcceleration = 1.0f;
    percentDeceleration = 0.0f;
    const float d = ROTATEANGLEMAX != 0.0f ? Engine::Clamp(deg / ROTATEANGLEMAX, -1.0f, 1.0f) : 0.0f;
    const float ad = std::fabs(d);
    if (mPowder) mPowder->SetStartSize(fxPowderSizeMin + ad * (fxPowderSizeMax - fxPowderSizeMin));
    // The carve clip serves as a strip of poses from one side to the other: d of -1, 0 and 1 give
    // times 0, 0.5 and 1, read backwards for a model that is not mirror-flipped.
    float t = (d + 1.0f) * 0.5f;
    if (!(mCharacterModel && mCharacterModel->IsMirrorFlipped())) t = 1.0f - t;
    const std::string* state = animator ? &animator->CurrentStateName() : nullptr;
    if (ad > CARVE_DEAD_ZONE) {
        // mbAnimCarving still holds the state from the last call here, so the sound plays when a
        // carve begins and not on each frame of it. Setting the flag first would silence it.
        if (!mbAnimCarving && !CheckStatus(AVATAR_STATE_IN_AIR)) PlaySound(RiderSound::SnowCarve);
        SetAnimBool("carving", true);
        if (CheckStatus(AVATAR_STATE_IN_AIR)) {
            if (state && (*state == "Carving_InAir" || *state == "JUMPING")) PlayState("Carving_InAir", t);
        } else {
            percentAcceleration = 1.0f - ad * ad * ad;
            percentDeceleration = d * d;
            PlayState("Carving", t);
        }
    } else if (state && *state == "Carving") {
        SetAnimBool("carving", false);
    } else if (!animator) {
        // With no animator there is no state name to tell that a carve has ended, so the flag is
        // cleared by hand; otherwise the next carve would start without its sound.
        mbAnimCarving = false;
    }
}

void Avatar::addToAvatarRotation(float r) {
    const float yaw = Normalise(Yaw() + r);
    // The limit itself is allowed; the slack absorbs the rounding of reading the yaw back.
    constexpr float SLACK = 1e-3f;
    // A turn that would pass the limit is refused whole, not cut down to it: with a limit of 45
    // and a yaw of 43, a turn of 3 leaves the rider at 43. The clamp merely takes off the slack.
    if (yaw >= -ROTATEANGLEMAX - SLACK && yaw <= ROTATEANGLEMAX + SLACK)
        setAvatarRotation(Engine::Clamp(yaw, -ROTATEANGLEMAX, ROTATEANGLEMAX));
}

// ---- controls ---------------------------------------------------------------

void Avatar::ControlLeft() { addToAvatarRotation(ROTATEAMT * FrameSteps()); }
void Avatar::ControlRight() { addToAvatarRotation(-ROTATEAMT * FrameSteps()); }

void Avatar::ControlSteering(float s) {
    if (s == 0.0f) return;
    s = Engine::Clamp(s, -1.0f, 1.0f);
    const float a = Yaw();
    const float steps = FrameSteps();
    // One 60 fps frame closes inputSteeringFollow of the error, at most
    // SteeringMaxAngle x inputSteeringFollow degrees; longer frames compound it.
    const float error = s * ROTATEANGLEMAX - a;
    // With a follow of 0.1 and a SteeringMaxAngle of 30, one design frame may turn 3 degrees: an
    // error of 45 asks for 4.5 and gets 3, while an error of 20 asks for 2 and gets it.
    const float limit = SteeringMaxAngle * inputSteeringFollow * steps;
    setAvatarRotation(a + Engine::Clamp(error * ShareOver(inputSteeringFollow, steps), -limit, limit));
}

void Avatar::Crouch() {
    if (!CheckStatus(AVATAR_STATE_IN_AIR)) CrossFadeState("SnowboardCrouch", 0.0f);
}

// ---- ground following -------------------------------------------------------

bool Avatar::CastGroundRay(Engine::RaycastHit& hit) const {
    Engine::PhysicsWorld* world = gameObject()->GetScene().Physics();
    if (!world) return false;
    const Vec3 p = transform().Position();
    // The ray falls from RAYCAST_HEIGHT over the rider's x and z, not from the rider's own height,
    // so the snow is still found when the rider has sunk beneath it.
    return world->Raycast(Vec3(p.x, RAYCAST_HEIGHT, p.z), Vec3::Down(), hit, Engine::PhysicsWorld::MAX_RAY_DISTANCE,
                          mGroundMask);
}

bool Avatar::IsCloseToGround(const Engine::RaycastHit& hit) const {
    const Vec3 p = transform().Position();
    const Vec3 fromHit = p - hit.point;
    if (fromHit.Length() <= DIST_TO_GROUND) return true;
    // A rider behind the surface, on the far side of its normal, counts as close however deep it
    // is; GroundStep then sets it back on the hit point.
    return fromHit.SqrLength() > 0.0f && fromHit.Dot(hit.normal) < 0.0f;
}

void Avatar::SetTrailsActive(bool bOn) {
    for (TrailLine* trail : mTrails) trail->SetTrailingActive(bOn);
}

Engine::Routine Avatar::CharacterMovement() {
    SetTrailsActive(true);
    while (true) {
        GroundStep();
        co_await Engine::NextFrame();
    }
}

void Avatar::GroundStep() {
    Engine::RaycastHit hit;
    const bool bWasInAir = CheckStatus(AVATAR_STATE_IN_AIR);
    if (CastGroundRay(hit)) {
        if (IsCloseToGround(hit)) {
            if (bWasInAir) SetTrailsActive(true);
            RemoveStatus(AVATAR_STATE_IN_AIR);
        } else {
            if (!bWasInAir) SetTrailsActive(false);
            AddStatus(AVATAR_STATE_IN_AIR);
        }
        bool bEdgeUp = false;
        // The status is written on each pass, so the edge shows in the one frame that left the
        // snow. JumpRoutine sets mbAnimJump until it ends, which keeps a jump already under way
        // from being replaced by a hop here.
        if (CheckStatusEdge(AVATAR_STATE_IN_AIR, bEdgeUp) && bEdgeUp && !mbAnimJump) Hop(); // ran off an edge
        TiltGimbal(hit);
        if (!CheckStatus(AVATAR_STATE_IN_AIR)) transform().SetPosition(hit.point);
    } else {
        AddStatus(AVATAR_STATE_IN_AIR);
        SetTrailsActive(false);
        // A jump of almost no height and 0.02 s is a way into the drop at the end of JumpRoutine,
        // which lowers the rider until it meets ground or the fall ends the run. The first frame
        // over a gap just marks the air, so this waits for the second.
        if (bWasInAir) Jump(Vec2(), 0.001f, 0.02f, false); // a gap: no ground at all below
    }
    if (CheckStatus(AVATAR_STATE_TRICK)) {
        // Comes after TiltGimbal, so the spin's rotation replaces the slope tilt for as long as
        // the trick flag is set. TrickLerpFinshed, the callback given to the spin, takes the flag
        // away.
        if (Engine::GameObject* gimbal = Gimbal())
            gimbal->GetTransform().SetLocalRotation(mTrickLerpInfo.UpdateTrick(Engine::Time::Time()));
        if (mTrickLerpInfo.PercentDone() > 0.8f) ShowSpinStreak(-1);
    }
}

void Avatar::TiltGimbal(const Engine::RaycastHit& hit) {
    Engine::GameObject* gimbal = Gimbal();
    if (!gimbal) return;
    Engine::Transform& t = gimbal->GetTransform();
    const Vec3 up = t.Up();
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no result;
    // the clamp prevents that. The factor turns radians into degrees.
    const float angle = std::acos(Engine::Clamp(up.Dot(hit.normal), -1.0f, 1.0f)) * 57.29578f;
    Quat tilt = Quat::Identity();
    if (angle > FLT_MIN && !CheckStatus(AVATAR_STATE_IN_AIR)) tilt = Quat::AngleAxis(angle, up.Cross(hit.normal).Normalized());
    const Quat kept = t.Rotation();
    // The tilt is applied in full to read the target rotation back from the transform, then the
    // gimbal is set 0.4 of the way there per design frame, so it eases over bumps. In the air the
    // tilt is the identity and the pose stays.
    t.Rotate(tilt.EulerAngles(), Engine::Space::Self);
    t.SetRotation(LerpQuat(kept, t.Rotation(), ShareOver(0.4f, FrameSteps())));
}

// ---- jumps ------------------------------------------------------------------

bool Avatar::IsJumping() const { return IsRoutineRunning(mJumpRoutine); }

void Avatar::Jump(const Vec2& trickDir) {
    const CharAssetInfo* info = mCharacterModel ? &mCharacterModel->CharacterInfo() : nullptr;
    // The character's own height wins if it has one, until a tuning edit sets the flag; then the
    // shared default counts. Duration follows the same rule separately, so one may come from the
    // character and the other from tuning.
    const float height = info && info->mJumpHeight && !mbJumpHeightTuned ? *info->mJumpHeight : defaultJumpHeight;
    const float duration =
        info && info->mJumpDuration && !mbJumpDurationTuned ? *info->mJumpDuration : defaultJumpDuration;
    Jump(trickDir, height, duration, true);
}

void Avatar::Jump(const Vec2& trickDir, float height, float duration, bool bAddRampBonus) {
    if (mHooks && mHooks->IsGameOver()) return;
    // This test comes before IsJumping so that a press during the last allowed jump becomes an air
    // trick; the other way round it would be swallowed. With maxJumps at 1, the first call jumps
    // and a second one in the air spins.
    if (mJumpCount >= maxJumps) {
        randomAirTrick();
        return;
    }
    if (IsJumping()) return;
    onHop = false;
    StartJumpRoutine({trickDir, height, duration, bAddRampBonus});
    ++mJumpCount;
}

void Avatar::Hop() {
    if (mHooks && mHooks->IsGameOver()) return;
    StopJump();
    const float h = Engine::Clamp(transform().Position().y, 0.0f, maxHopHeight);
    if (maxHopHeight <= 0.0f || !(h / maxHopHeight > 0.0f)) return; // nothing starts, so nothing is marked
    // A hop is no jump of the player's: it neither counts against maxJumps nor turns into a trick.
    onHop = true;
    // The arc height is the full maxHopHeight, and the rider's present height sets the duration.
    // With maxima of 2 and 0.6 s, a rider at y 1 hops for 0.3 s, and one at y 2 or above for 0.6
    // s.
    StartJumpRoutine({Vec2(), maxHopHeight, h / maxHopHeight * maxHopDuration, false});
}

void Avatar::jumpIfNotJumping() {
    if (!IsJumping()) {
        Jump(Vec2());
        return;
    }
    if (!onHop) return;
    StopJump();
    Jump(Vec2());
}

void Avatar::StopJump() {
    onHop = false;
    if (!IsJumping()) return;
    StopRoutine(mJumpRoutine);
    mJumpRoutine = {};
    // Cut short in mid-air, the jump still counts until the rider lands.
    const int count = CheckStatus(AVATAR_STATE_IN_AIR) ? mJumpCount : 0;
    EndJumpSequence();
    // Put back here because EndJumpSequence has just set it to 0.
    mJumpCount = count;
}

void Avatar::EndJumpSequence() {
    SetAnimBool("onTrick", false);
    SetAnimBool("jump", false);
    SetAnimBool("carving", false);
    CrossFadeState("SnowboardLand", 0.1f);
    if (Engine::RigidBody* body = Body()) {
        body->SetVelocity(Vec3());
        body->SetAngularVelocity(Vec3());
    }
    mJumpCount = 0;
    onHop = false;
    mbTakingOff = false;
    PlaySound(RiderSound::JumpLanding);
    SetSnowLoop(true);
    // IsJumping goes by this handle, so dropping it lets a new jump begin while the old routine is
    // still on its way out.
    mJumpRoutine = {};
}

void Avatar::StartJumpRoutine(const JumpArgs& args) {
    mJumpRoutine = StartRoutine(JumpRoutine(args));
}

float Avatar::JumpCurveAt(float t) const {
    if (JumpCurve.empty()) return 0.0f;
    if (t <= JumpCurve.front().x) return JumpCurve.front().y;
    // Straight lines between keys: with (0, 0), (0.5, 1) and (1, 0), a t of 0.25 gives 0.5. Two
    // keys at the same x make a step and yield the later value, which also avoids a division by
    // zero. Outside the keys the end values hold.
    for (std::size_t i = 1; i < JumpCurve.size(); ++i) {
        const Vec2& a = JumpCurve[i - 1];
        const Vec2& b = JumpCurve[i];
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return JumpCurve.back().y;
}

// The arguments are taken by value because the routine outlives the call that made it; a reference
// to the caller's JumpArgs would dangle after a wait. It runs in three parts: the ramp bonus, the
// timed arc, and a drop at fixed speed until the snow.
Engine::Routine Avatar::JumpRoutine(JumpArgs args) {
    float angle = 0.0f;
    Ramp::Result ramp;
    float currJumpDuration = args.duration;
    bool bPerformTrick = args.trickDir.SqrLength() > 0.0f;
    PlaySound(RiderSound::SnowJump);
    SetSnowLoop(false);
    SetAnimBool("jump", true);
    float totalJumpHeight = args.height;

    if (args.bAddRampBonus) {
        Engine::RaycastHit hit;
        if (CastGroundRay(hit) && hit.gameObject() && hit.gameObject()->CompareTag("Rideable")) {
            if (const Ramp* rampComponent = Ramp::ForSurface(hit.gameObject())) {
                const float full = hit.collider->GetBounds().Size().y;
                // How far up the ramp the rider leaves it decides the bonus, held between 0 and
                // the collider's full height: a rider 3 above the origin of a ramp 2 high counts
                // as 2.
                const float diff = Engine::Clamp(transform().Position().y - rampComponent->transform().Position().y, 0.0f, full);
                if (Engine::GameObject* gimbal = Gimbal()) gimbal->GetTransform().Rotate(Vec3(-5.0f, 0.0f, 0.0f));
                ramp = rampComponent->GetJumpHeightTuning(diff);
            }
        }
    }
    if (ramp.zone != Ramp::Zone::NONE)
        if (AvatarRunHooks* hooks = Hooks()) hooks->TriggerPopUpText(ramp.zone);
    totalJumpHeight *= ramp.heightMultiply;
    currJumpDuration *= ramp.durationMultiply;

    // Both kinds of arc measure from this height rather than from the current one, so GroundStep
    // setting the rider back on the snow in the first frames costs no height. x and z are read
    // afresh each frame, which leaves steering free.
    const float startHeight = transform().Position().y;
    mbTakingOff = true;
    bool bEndJump = false;
    float currTime = 0.0f;
    while (!bEndJump) {
        const float dt = Engine::Time::DeltaTime();
        currTime += dt;
        // A zero (or negative) duration is over at once: no division by it.
        const bool bTimeless = !(currJumpDuration > 0.0f);
        const float t = bTimeless ? 1.0f : Engine::Clamp01(currTime / currJumpDuration);
        // In the first half the ray still finds the snow just left, which would end the jump as it
        // starts. With a duration of 0.8 s, ground counts as a landing after 0.4 s; clearing
        // mbTakingOff at the same point lets OnCollisionEnter judge the contact.
        if (t > 0.5f) {
            mbTakingOff = false;
            Engine::RaycastHit hit;
            if (CastGroundRay(hit) && IsCloseToGround(hit)) bEndJump = true;
        }
        // A trick asked for together with the jump waits until GroundStep has marked the rider as
        // airborne, and is started once.
        if (CheckStatus(AVATAR_STATE_IN_AIR) && bPerformTrick) {
            SetupTrick(args.trickDir, 1.0f);
            bPerformTrick = false;
        }
        Vec3 p = transform().Position();
        if (UseJumpCurve) {
            p.y = startHeight + totalJumpHeight * JumpCurveAt(t);
            if (t >= 1.0f) bEndJump = true;
        } else {
            // The arc is half a sine wave: for 0.5 s at 60 fps a frame adds 6 degrees, so the top
            // comes at 90 after 15 frames and the take-off height returns after 30.
            angle = bTimeless ? 180.0f : angle + dt * 180.0f / currJumpDuration;
            // Past the end of the arc the rider stays at the take-off height: a hop
            // shorter than a frame must not sink below where it started.
            const float arc = std::min(angle, 180.0f);
            p.y = startHeight + Engine::Clamp(std::sin(arc * Engine::DEG_TO_RAD) * totalJumpHeight, -totalJumpHeight,
                                              totalJumpHeight);
            if (angle > 180.0f || bTimeless) bEndJump = true;
        }
        transform().SetPosition(p);
        if (!CheckStatus(AVATAR_STATE_ALIVE)) bEndJump = true;
        co_await Engine::NextFrame();
    }
    // The arc may finish above ground that has fallen away, and this drop covers the rest. It
    // looks before it moves, so a rider already on the snow lands where it is.
    while (true) {
        Engine::RaycastHit hit;
        const bool bHit = CastGroundRay(hit);
        if (bHit && IsCloseToGround(hit)) {
            EndJumpSequence();
            co_return;
        }
        Vec3 p = transform().Position();
        p.y += JUMP_DROP_VELOCITY * Engine::Time::DeltaTime();
        // A long frame's drop stops on the ground rather than in it.
        const bool bLanded = bHit && p.y <= hit.point.y;
        if (bLanded) p.y = hit.point.y;
        transform().SetPosition(p);
        if (bLanded) {
            EndJumpSequence();
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

// ---- tricks -----------------------------------------------------------------

bool Avatar::trickIsActive() const {
    // Past this share of a spin a new one may start, which lets tricks be chained in one jump.
    // SetupTrick tests the other side of the same limit to complete the older spin.
    return CheckStatus(AVATAR_STATE_TRICK) && mTrickLerpInfo.PercentDone() <= TrickPercentInputBlock;
}

bool Avatar::TakeOffForTrick() {
    if (IsJumping()) return true;
    // The count is tested here as well as in Jump, because Jump would answer a used-up count with
    // a random spin ahead of the trick the player chose.
    if ((mHooks && mHooks->IsGameOver()) || mJumpCount >= maxJumps) return false;
    Jump(Vec2());
    return IsJumping();
}

void Avatar::ControlTrickLeft(float i) {
    if (trickIsActive()) return;
    if (!IsJumping()) {
        TakeOffForTrick();
        addToAvatarRotation(ROTATEAMT);
    }
    addToAvatarRotation(ROTATEAMT * i);
    SetupTrick(Vec2(1.0f, 0.0f), i);
}

void Avatar::ControlTrickRight(float i) {
    if (trickIsActive()) return;
    TakeOffForTrick();
    addToAvatarRotation(-ROTATEAMT * i);
    SetupTrick(Vec2(-1.0f, 0.0f), i);
}

void Avatar::ControlTrickForward(float i) {
    if (trickIsActive()) return;
    TakeOffForTrick();
    SetupTrick(Vec2(0.0f, 1.0f), i);
}

void Avatar::ControlTrickBackward(float i) {
    if (trickIsActive()) return;
    TakeOffForTrick();
    SetupTrick(Vec2(0.0f, -1.0f), i);
}

void Avatar::StartSpin(int which, float i) {
    if (trickIsActive()) return;
    switch (which) {
    case 1: addToAvatarRotation(ROTATEAMT * i); SetupTrick(Vec2(1.0f, 0.0f), i); break;
    case 2: addToAvatarRotation(-ROTATEAMT * i); SetupTrick(Vec2(-1.0f, 0.0f), i); break;
    case 3: SetupTrick(Vec2(0.0f, 1.0f), i); break;
    default: SetupTrick(Vec2(0.0f, -1.0f), i); break;
    }
}

void Avatar::randomAirTrick() {
    // Only in the air, and never through Jump: a jump request in the air comes here.
    if (!IsJumping() && !CheckStatus(AVATAR_STATE_IN_AIR)) return;
    std::uniform_int_distribution<int> draw(1, 4);
    StartSpin(draw(mTrickRandom), 1.0f);
}

void Avatar::SetupTrick(const Vec2& swipeDir, float i) {
    // A spin chained past the input block completes the one before it first: its
    // ladder points count, and the next spin starts from its finished pose.
    if (CheckStatus(AVATAR_STATE_TRICK) && !mTrickLerpInfo.TrickDone() &&
        mTrickLerpInfo.PercentDone() > TrickPercentInputBlock) {
        // Has to come before AddToSequence: a finished spin is scored by the length of the
        // sequence, and the new direction would move it one rung up the ladder.
        const Quat finished = mTrickLerpInfo.Finish();
        if (Engine::GameObject* gimbal = Gimbal()) gimbal->GetTransform().SetLocalRotation(finished);
    }
    const bool bSide = std::fabs(swipeDir.x) > std::fabs(swipeDir.y);
    // Strength i takes the duration from the slowest at 0 to the fastest at 1: with 1.0 s and 0.6
    // s, an i of 0.5 gives 0.8 s.
    const float duration = bSide ? trickHorizontalSlowest - (trickHorizontalSlowest - trickHorizontalFastest) * i
                                 : trickVerticalSlowest - (trickVerticalSlowest - trickVerticalFastest) * i;
    const bool bFlipped = mCharacterModel && mCharacterModel->IsMirrorFlipped();
    TrickDirection dir;
    Vec3 axis;
    int trickType;
    int streak;
    // A mirror-flipped model swaps types 1 and 2, the sideways pair; the spin axis, the streak and
    // the recorded direction stay the same.
    if (bSide && swipeDir.x < 0.0f) {
        dir = TrickDirection::LEFT, axis = Vec3(0, -1, 0), trickType = bFlipped ? 2 : 1, streak = 0;
    } else if (bSide) {
        dir = TrickDirection::RIGHT, axis = Vec3(0, 1, 0), trickType = bFlipped ? 1 : 2, streak = 1;
    } else if (swipeDir.y < 0.0f) {
        dir = TrickDirection::DOWN, axis = Vec3(1, 0, 0), trickType = 3, streak = 2;
    } else {
        dir = TrickDirection::UP, axis = Vec3(-1, 0, 0), trickType = 4, streak = 3;
    }
    ShowSpinStreak(streak);
    Vec3 start;
    if (Engine::GameObject* gimbal = Gimbal()) {
        const Vec3 e = gimbal->GetTransform().LocalEulerAngles();
        // The spin starts from the gimbal's present pitch and yaw with the roll dropped, and turns
        // 360 degrees about one axis, so a completed spin ends in the pose it started from.
        start = Vec3(Normalise(e.x), Normalise(e.y), 0.0f);
    }
    mTrickSeq.AddToSequence(dir);
    mTrickLerpInfo = TrickLerpInfo(Engine::Time::Time(), duration, Quat::Euler(start), axis, 0.0f, 360.0f, dir,
                                   TrickLerpInfo::Ease::OutSine, [this] { TrickLerpFinshed(); });
    AddStatus(AVATAR_STATE_TRICK);
    SetAnimInt("trickType", trickType);
    SetAnimBool("onTrick", true);
    PlayState("TRICK");
    PlaySound(RiderSound::AirSpin);
}

void Avatar::TrickLerpFinshed() {
    SetAnimInt("trickType", 0);
    ShowSpinStreak(-1);
    RemoveStatus(AVATAR_STATE_TRICK);
    if (!CheckStatus(AVATAR_STATE_ALIVE)) return;
    AvatarRunHooks* hooks = Hooks();
    if (!hooks) return;
    hooks->AddCounter(AvatarCounterSet::WAYPOINT, "Spins", 1);
    // A spin that ends after the landing has lost its jump: the sequence is empty then.
    if (mTrickSeq.Count() <= 0) return;
    const PointScale* ladders = hooks->PointLadders();
    // A further spin in the same jump stands one rung higher: the first reads index 0, the third
    // index 2. The points go to the score at once and are also summed in mJumpSpinPoints for the
    // landing record.
    const int points = ladders ? ladders->GetPointScaleValue(ScoreLadder::LADDER_SPIN, mTrickSeq.Count() - 1) : 0;
    if (points <= 0) return;
    mJumpSpinPoints += points;
    hooks->AddCounter(AvatarCounterSet::WAYPOINT, "Score", points);
    hooks->ShowRiderPopup(std::to_string(points));
}

void Avatar::CheckTrickSequence() {
    AvatarRunHooks* hooks = Hooks();
    const bool bAlive = CheckStatus(AVATAR_STATE_ALIVE);
    const TrickSequenceManager* list = hooks && bAlive ? hooks->TrickList() : nullptr;
    const TrickBoost boost = hooks ? hooks->CurrentTrickBoost() : TrickBoost{};
    TrickLanding& landing = mLanding;
    TrickScoring::CleanLanding(mTrickSeq, list, boost, mExtraSpinScore, landing);
    // Recorded but not added to the score below, because TrickLerpFinshed has already paid these
    // points.
    landing.mSpinPoints = mJumpSpinPoints;
    if (landing.bScored && hooks) {
        const std::string points = std::to_string(landing.mPoints);
        if (landing.mMessageKey.empty()) hooks->ShowRiderPopup(points);
        else hooks->ShowSpeechBubble(hooks->GetLocString(landing.mMessageKey),
                                     hooks->GetLocString("ui_score_label") + " " + points);
        hooks->ShowPopup(hooks->GetLocString(landing.mName), HudTextStyle::PopupPerfect, 1.5f);
        hooks->AddCounter(AvatarCounterSet::WAYPOINT, "Score", landing.mPoints);
        PlaySound(RiderSound::ComboSting);
    }
    if (landing.mSpins > 0) mLastLanding = landing;
    // Cleared on each landing, so the next snow contact does not score the same spins again.
    mTrickSeq.Clear();
    mJumpSpinPoints = 0;
}

// ---- contacts ---------------------------------------------------------------

void Avatar::PickUp(Engine::GameObject& o) {
    Engine::GameObject* target = o.Parent() ? o.Parent() : &o;
    target->BroadcastMessage("DoAction");
}

void Avatar::OnTriggerEnter(Engine::Collider& c) {
    AvatarRunHooks* hooks = Hooks();
    if (hooks && hooks->IgnoreExecution()) return;
    Engine::GameObject& o = *c.gameObject();
    // An object just entered is ignored until the rider leaves it or enters another, so repeated
    // contacts with one object count once.
    if (o.Id() == mTrigObject) return;
    mTrigObject = o.Id();
    if (mExitObject == o.Id()) mExitObject = {}; // back in again: its next exit counts
    const bool bAlive = CheckStatus(AVATAR_STATE_ALIVE);
    if (o.CompareTag("Pickup") || o.CompareTag("Breakable")) {
        if (o.CompareTag("Breakable")) {
            SetAnimBool("carving", false);
            PlayState("BreakableCrash");
        }
        PickUp(o);
    } else if (o.CompareTag("LogBounce")) {
        if (!bAlive) return;
        if (auto* source = o.GetComponent<Engine::AudioSource>()) source->Play();
        mLogCounter.SetLadder(hooks ? hooks->PointLadders() : nullptr);
        mLogCounter.Add(1);
        Hop();
    } else if (o.CompareTag("Bounce")) {
        if (bAlive) Hop();
    } else if (o.CompareTag("PitFall")) {
        if (hooks) hooks->RunGameOver(false, DeathCollisionType::PIT_FALL);
        ResetDirectionalForces();
    } else if (o.CompareTag("FinishLineHit")) {
        if (!hooks) return;
        hooks->SetCrossedFinishLine(true);
        // Update returns early while control is off, so the rider stops advancing here without
        // being killed.
        hooks->SetEnablePlayerControl(false);
        hooks->PlayConfetti();
        PlaySound(RiderSound::Confetti);
        hooks->EnableGameHUD(false);
    }
}

void Avatar::OnTriggerExit(Engine::Collider& c) {
    Engine::GameObject& o = *c.gameObject();
    // Gone out of it: a pooled object lent out again is a new meeting.
    if (o.Id() == mTrigObject) mTrigObject = {};
    if (!CheckStatus(AVATAR_STATE_ALIVE)) return;
    if (o.Id() == mExitObject) return;
    mExitObject = o.Id();
    if (o.CompareTag("AutoJumpCollider")) {
        // The jump comes on leaving the collider, so its far edge is the take-off point. A hop
        // under way is replaced by a full jump.
        jumpIfNotJumping();
    } else if (o.CompareTag("JumpOver") && CheckStatus(AVATAR_STATE_IN_AIR)) {
        const auto* data = o.GetComponent<ColliderGameplayData>();
        AvatarRunHooks* hooks = Hooks();
        if (!data || data->Score <= 0 || !hooks) return;
        hooks->AddCounter(AvatarCounterSet::WAYPOINT, "Score", data->Score);
        hooks->ShowRiderPopup(hooks->GetLocString(data->PopupDisplayText) + " " + std::to_string(data->Score));
    }
}

void Avatar::OnCollisionEnter(const Engine::Collision& collision) {
    AvatarRunHooks* hooks = Hooks();
    if (hooks && hooks->IgnoreExecution()) return;
    Engine::GameObject* o = collision.gameObject();
    if (!o) return;
    if (o->CompareTag("TreadmillPlane") || o->CompareTag("Rideable")) {
        const float y = transform().Position().y;
        // setAvatarRotation gives the rider's own transform yaw alone, so its up is the world's up
        // and this move brings y to 0.
        if (y < 0.0f) transform().Translate(Vec3(0.0f, -y, 0.0f), Engine::Space::Self);
        mLogCounter.Reset();
        if (Engine::GameObject* gimbal = Gimbal()) gimbal->GetTransform().SetLocalPosition(Vec3(0, AVATAR_GROUND_BUFFER, 0));
        // The snow touched while a jump still rises is the one it left: a trick begun on
        // the ground would be judged, and scored, before it had turned at all.
        if (!mbTakingOff) JudgeLanding();
        return;
    }
    bool bLethal = false;
    if (o->CompareTag("Hazard") && !(hooks && hooks->GodMode())) {
        bLethal = true;
        if (MovingHazard* hazard = MovingHazard::Of(o)) hazard->PlayCollideAnimation();
    } else if (o->CompareTag("Hazard")) {
        // hooks needs no null test here: a Hazard gets past the branch above only when hooks exist
        // and god mode is on.
        hooks->HazardHitWhileInvulnerable();
    } else if (o->CompareTag("OutOfBounds")) {
        bLethal = true;
        if (hooks) hooks->ShowPopup(hooks->GetLocString("gameplay_outOfBounds"), HudTextStyle::PopupBad, 1.5f);
    }
    LethalContact(*o, bLethal);
}

void Avatar::LethalContact(Engine::GameObject& o, bool bLethal) {
    AvatarRunHooks* hooks = Hooks();
    // Without hooks there is no run to end. Once the run is over or the finish line is crossed,
    // further hits are ignored, so one crash is reported once.
    if (!hooks || hooks->IsGameOver()) return;
    if (!bLethal || hooks->CrossedFinishLine()) return;
    ResetDirectionalForces();
    const DeathCollisionType deathType = hooks->GetDeathAnimation(&o);
    ShowSpinStreak(-1);
    // Which object, where: the line a designer looks for when a course is unfair.
    const Vec3 at = gameObject()->GetTransform().Position();
    const Engine::GameObject* what = o.Parent() ? o.Parent() : &o;
    // Written into a line on the stack: a crash mid-run allocates nothing for its log.
    std::array<char, 160> line{};
    const int n = std::snprintf(line.data(), line.size(), "Avatar: crashed into %s at x %f", what->Name().c_str(),
                                static_cast<double>(at.x));
    // snprintf returns the length the full text would have had, or a negative number on failure.
    // The clamp turns 200 into 159, the most that fits beside the terminating zero, and a failure
    // into an empty line.
    Engine::Log::Info(std::string_view(line.data(), static_cast<std::size_t>(std::clamp(n, 0, int(line.size()) - 1))));
    hooks->AppGameOver(false, deathType);
}

void Avatar::JudgeLanding() {
    if (!CheckStatus(AVATAR_STATE_ALIVE)) {
        mTrickSeq.Clear(); // a dying rider scores nothing
        mJumpSpinPoints = 0;
        return;
    }
    Vec3 e;
    if (Engine::GameObject* gimbal = Gimbal()) e = gimbal->GetTransform().LocalEulerAngles();
    // Euler angles may read 350 for a lean of -10; folded first, that is 10 from level instead of
    // 350.
    const float pitch = Normalise(e.x);
    const float yaw = Normalise(e.y);
    if (std::fabs(pitch) > LandingTolerances.x || std::fabs(yaw) > LandingTolerances.y) {
        // A bad landing shows its message and becomes the last landing if there were spins to
        // lose. The landing score is forfeited, but points already paid at the end of a spin stay.
        if (mTrickSeq.Count() >= 1) {
            if (AvatarRunHooks* hooks = Hooks())
                hooks->ShowPopup(hooks->GetLocString("ui_popup_bad_landing"), HudTextStyle::PopupBad, 1.5f);
            mLastLanding.Clear();
            mLastLanding.mSpins = mTrickSeq.Count();
            mLastLanding.mSpinPoints = mJumpSpinPoints;
        }
        mTrickSeq.Clear();
        mJumpSpinPoints = 0;
        return;
    }
    CheckTrickSequence();
}

// ---- the run ----------------------------------------------------------------

const char* Avatar::DeathAnimationState(DeathCollisionType deathType) {
    switch (deathType) {
    case DeathCollisionType::WALL_HIT: return "Death_Smackback";
    case DeathCollisionType::PIT_FALL: return "Death_Fall";
    case DeathCollisionType::SPLAT: return "Death_Splat";
    case DeathCollisionType::OUT_OF_BOUNDS: return "OutOfBoundsCollision";
    case DeathCollisionType::ICE_SLIP: return "Death_Ice_Slip";
    default: return "Death_Trip_Slide";
    }
}

const char* Avatar::SoundObjectName(RiderSound sound) {
    const auto i = static_cast<std::size_t>(sound);
    return i < std::size(SOUND_NAMES) ? SOUND_NAMES[i] : "";
}

void Avatar::PlayDeathAnimSound(DeathCollisionType deathType) {
    const bool bSecondChance = mHooks && mHooks->GiveUserSecondChance();
    const RiderSound after = bSecondChance ? RiderSound::SecondChance : RiderSound::GameOver;
    if (deathType != DeathCollisionType::PIT_FALL && deathType != DeathCollisionType::OUT_OF_BOUNDS)
        PlaySound(mHooks && mHooks->SelectedCharacterIsFemale() ? RiderSound::FemaleSmack : RiderSound::Smack);
    PlaySound(after);
}

void Avatar::KillPlayerSetup(GameOverStates state, DeathCollisionType deathType) {
    SetAnimBool("jump", false);
    SetAnimBool("onTrick", false);
    SetAnimBool("carving", false);
    ShowShine(false);
    // Clears ALIVE without leaving an edge. Update and setAvatarRotation test that flag, so from
    // here on carving does not replace the pose chosen below.
    SetStatus(AVATAR_STATE_NONE);
    if (Engine::RigidBody* body = Body()) body->SetKinematic(true);
    // This ends a jump in mid-arc without passing through EndJumpSequence, so the jump fields
    // which that method would reset are reset by hand below.
    StopAllRoutines();
    mJumpRoutine = {};
    mGroundRoutine = {};
    mbTakingOff = false;
    // A stale count would turn every jump after it into an air trick.
    mJumpCount = 0;
    onHop = false;
    SetSnowLoop(false);
    if (state == GameOverStates::LEVELPASS_STATE) {
        PlayState("FinishLine");
        return;
    }
    if (mHooks && mHooks->GiveUserSecondChance()) {
        PlayState("FloatUp");
        PlayDeathAnimSound(deathType);
        return;
    }
    PlayState(DeathAnimationState(deathType));
    PlayDeathAnimSound(deathType);
    if (mHooks && mHooks->IsCurrentWorldLevelEndless()) mHooks->ShowDeathOverlay(true);
}

void Avatar::ResetDirectionalForces() {
    if (InfiniteTreadmill* treadmill = Treadmill()) {
        ForwardSpeedMax = treadmill->MaxSpeed;
        treadmill->CurrentSpeed = 0.0f;
    }
    currentDirectionalForce = Vec3();
    // Stays set until StartAvatar, so a stopped rider does not move off at ForwardSpeedMin.
    mbFullBreaks = true;
}

void Avatar::ResetPosition(const Vec3& pos) {
    Engine::Transform& t = transform();
    t.SetPosition(pos);
    t.SetLocalPosition(Vec3());
    t.SetLocalRotation(Quat::Identity());
    if (mCharacterModel)
        if (Engine::GameObject* model = mCharacterModel->LoadedCharacter()) model->GetTransform().SetLocalPosition(Vec3());
    if (Engine::GameObject* gimbal = Gimbal()) {
        gimbal->GetTransform().SetLocalPosition(Vec3(0, AVATAR_GROUND_BUFFER, 0));
        gimbal->GetTransform().SetLocalRotation(Quat::Identity());
    }
}

void Avatar::ResetAvatar(const Vec3& pos) {
    // Comes first because ending a jump plays the landing state and turns the snow loop on; the
    // state and loop set further down then have the last word. It can also keep the jump count of
    // a rider in the air, hence the zero below.
    StopJump();
    StopAllRoutines();
    mJumpRoutine = {};
    mbTakingOff = false;
    mJumpCount = 0;
    if (Engine::RigidBody* body = Body()) body->SetKinematic(false);
    if (mHooks) mHooks->ShowDeathOverlay(false);
    SetAnimBool("jump", false);
    SetAnimBool("onTrick", false);
    SetAnimBool("carving", false);
    PlayState("RunningStart");
    mTrigObject = {};
    ResetPosition(pos);
    if (Engine::RigidBody* body = Body()) {
        body->SetVelocity(Vec3());
        body->SetAngularVelocity(Vec3());
    }
    SetStatus(AVATAR_STATE_ALIVE);
    SetSnowLoop(false);
    mTrickSeq.Clear();
    mJumpSpinPoints = 0;
    // An empty spin replaces the old one, so its callback cannot pay points into the new ride.
    mTrickLerpInfo = TrickLerpInfo();
    for (TrailLine* trail : mTrails) trail->Reset();
    // Started once the rider stands where it restarts: its first look at the ground is from there.
    mGroundRoutine = StartRoutine(CharacterMovement());
}

void Avatar::Reset() {
    // Beyond what ResetAvatar does, this wipes what belongs to the run: the counters, the log
    // chain, the last landing and the remembered contacts. It leaves the brakes on, so StartAvatar
    // has to follow before the rider gains speed.
    ResetAvatar(Vec3());
    ShowSpinStreak(-1);
    mTrigObject = {};
    mExitObject = {};
    if (mHooks) {
        mHooks->ShowDeathOverlay(false);
        mHooks->CancelSpeechBubble();
    }
    ResetDirectionalForces();
    mJumpCount = 0;
    mLongJump = 0.0f;
    if (AvatarRunHooks* hooks = Hooks()) hooks->ResetRunCounters();
    mLogCounter.Reset();
    mJumpSpinPoints = 0;
    mLastLanding.Clear();
}

void Avatar::StartAvatar() {
    // A run starts counting log hops from nothing, whatever the countdown's ride left.
    mLogCounter.Reset();
    SetSnowLoop(true);
    mbFullBreaks = false;
}

void Avatar::LoadCharacter(const Guid& characterGuid) {
    ResetPosition(Vec3());
    if (mCharacterModel) mCharacterModel->LoadCharacter(characterGuid);
}

// ---- effects and sound ------------------------------------------------------

void Avatar::PlayState(std::string_view state, float normalizedTime) {
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasState(state))
        animator->Play(state, normalizedTime);
}

void Avatar::CrossFadeState(std::string_view state, float seconds) {
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasState(state))
        animator->CrossFade(state, seconds);
}

void Avatar::SetAnimBool(std::string_view name, bool bValue) {
    // The flags are copied into members first, so GroundStep and setAvatarRotation can go by them
    // even when no animator is loaded or it lacks the parameter.
    if (name == "jump") mbAnimJump = bValue;
    else if (name == "onTrick") mbAnimOnTrick = bValue;
    else if (name == "carving") mbAnimCarving = bValue;
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasParameter(name))
        animator->SetBool(name, bValue);
}

void Avatar::SetAnimInt(std::string_view name, int value) {
    if (Engine::Animator* animator = GetAnimator(); animator && animator->HasParameter(name))
        animator->SetInteger(name, value);
}

void Avatar::SetSnowLoop(bool bOn) {
    mbSnowLoopOn = bOn;
    // The loop is switched by volume: no source is touched here, and the mixer parameter moves
    // between the remembered level and the off level.
    if (Engine::AudioDevice* device = Engine::AudioDevice::Current())
        device->Mixer().SetFloat(SNOW_LOOP_PARAMETER, bOn ? mSoundVolumeSnowLoop : SNOW_MIXER_VOL_OFF);
}

void Avatar::PlaySound(RiderSound sound) {
    const auto i = static_cast<std::size_t>(sound);
    // The sound indexes both arrays without a check, so Count must not be passed. The play is
    // counted even when the sound's object is missing.
    ++mSoundPlays[i];
    if (Engine::GameObject* o = gameObject()->GetScene().Resolve(mSounds[i]))
        if (auto* source = o->GetComponent<Engine::AudioSource>()) source->Play();
}

void Avatar::ShowShine(bool bShow) {
    if (Engine::GameObject* shine = gameObject()->GetScene().Resolve(mShine); shine && shine->ActiveSelf() != bShow)
        shine->SetActive(bShow);
}

bool Avatar::ShineShown() const {
    const Engine::GameObject* shine = gameObject()->GetScene().Resolve(mShine);
    return shine && shine->ActiveSelf();
}

void Avatar::ShowSpinStreak(int which) {
    // A value of -1 matches no index and so hides them all.
    for (std::size_t i = 0; i < mStreaks.size(); ++i)
        if (Engine::GameObject* streak = gameObject()->GetScene().Resolve(mStreaks[i]))
            if (streak->ActiveSelf() != (static_cast<int>(i) == which)) streak->SetActive(static_cast<int>(i) == which);
}

bool Avatar::SpinStreakShown() const {
    for (Engine::GameObjectId id : mStreaks)
        if (const Engine::GameObject* streak = gameObject()->GetScene().Resolve(id); streak && streak->ActiveSelf())
            return true;
    return false;
}

} // namespace Frostrun
