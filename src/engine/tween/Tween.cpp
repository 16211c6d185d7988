/*
 * Steps one tween through its delay, plays and finish, blending two four-float ends into whichever
 * target it has. The target pointer, object or setter must be set between Begin and the first
 * Advance. Each Advance checks that guard and object still exist, uses up the delay, captures the
 * start value once, folds play time into whole plays, then eases and applies. Finishing goes
 * through Complete, which the runner also calls to jump a tween to its end. Callbacks can kill the
 * tween that fired them, so mbKilled is read again before a step goes on.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
// Slot 0 holds w, as in FromQuat and the runner's Pack; the three must keep the same order.
Quat ToQuat(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }
std::array<float, 4> FromVec3(const Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
std::array<float, 4> FromQuat(const Quat& q) { return {q.w, q.x, q.y, q.z}; }
std::array<float, 4> FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Quat::Slerp clamps t; back and elastic curves need to swing past the ends.
Quat SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = a.Dot(b);
    // A quaternion and its negative are the same rotation, so flipping one end makes the turn take
    // the shorter way.
    if (cosTheta < 0.0f) {
        b = {-b.w, -b.x, -b.y, -b.z};
        cosTheta = -cosTheta;
    }
    // Close to parallel (under about 1.8 degrees between the quaternions) sinTheta nears 0 and the
    // division below loses precision, so a normalised straight blend stands in.
    if (cosTheta > 0.9995f) {
        return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // Past the end this weight turns negative and carries the rotation beyond b: theta = 1 and t =
    // 1.1 give about -0.119 here and 1.059 for wb.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}.Normalized();
}
} // namespace

void Tween::Begin(TweenTarget target, TweenSettings settings, const std::array<float, 4>& to,
                  const std::array<float, 4>* from) {
    mSettings = std::move(settings);
    // Zero and negative counts other than INFINITE_LOOPS play once.
    if (mSettings.loops < 1 && mSettings.loops != TweenSettings::INFINITE_LOOPS) mSettings.loops = 1;
    if (!(mSettings.delay > 0.0f)) mSettings.delay = 0.0f;
    mTarget = target;
    mTo = to;
    mbFromSet = from != nullptr;
    if (from) mFrom = *from;
    // Clears what the record's last tween pointed at, so the target setters have to be called
    // after Begin, not before.
    mFloat = nullptr;
    mColor = nullptr;
    mObject = {};
    mDelayLeft = mSettings.delay;
    mPlayTime = 0.0f;
    mPlaysDone = 0;
    mbStarted = false;
    mbKilled = false;
}

Tween::Status Tween::Advance(float seconds, const Scene& scene) {
    GameObject* object = nullptr;
    if (!ResolveTargets(scene, object)) return Status::Dropped;
    float dt = seconds > 0.0f ? seconds : 0.0f;  // NaN too
    if (mDelayLeft > 0.0f) {
        // With 0.1 s of delay left, a tick of 0.25 puts 0.15 into the first play.
        mDelayLeft -= dt;
        if (mDelayLeft > 0.0f) return Status::Running;
        dt = -mDelayLeft;  // the part of the tick past the delay counts
        mDelayLeft = 0.0f;
    }
    if (!mbStarted) {
        mbStarted = true;
        // Captured before onStart runs, so a change that callback makes to the target does not
        // alter the start value.
        if (!mbFromSet) CaptureFrom(object);
        if (mSettings.onStart) {
            mSettings.onStart();
            // onStart may also have destroyed the object, so the pointer is looked up again before
            // use.
            if (mbKilled || !ResolveTargets(scene, object)) return Status::Dropped;
        }
    }

    mPlayTime += dt;
    const float duration = mSettings.duration;
    // A zero, negative or NaN duration finishes in this same tick, even with infinite loops, and
    // never reaches the divisions below.
    bool bFinished = !(duration > 0.0f);
    if (!bFinished && mPlayTime >= duration) {
        // One long tick can cover several plays: 1.25 s at a duration of 0.5 counts 2 and leaves
        // 0.25. With loops = 2 that finishes the tween; with 3 it goes on in the third play.
        const auto whole = static_cast<std::int64_t>(mPlayTime / duration);
        const bool bInfinite = mSettings.loops == TweenSettings::INFINITE_LOOPS;
        if (!bInfinite && mPlaysDone + whole >= mSettings.loops) {
            bFinished = true;
        } else {
            mPlaysDone += whole;
            mPlayTime -= static_cast<float>(whole) * duration;
            if (mPlayTime >= duration) mPlayTime = 0.0f;  // float rounding at the seam
        }
    }
    if (bFinished) {
        // Applies the end value and fires the last callbacks itself, so the normal apply below is
        // skipped.
        Complete(scene);
        return Status::Completed;
    }

    const float t = mPlayTime / duration;
    // A backward yoyo play retraces the curve: InQuad at t = 0.25 evaluates 0.75 and gives 0.5625.
    const float eased = Easing::Evaluate(mSettings.ease, IsForwardPlay(mPlaysDone) ? t : 1.0f - t);
    Apply(eased, object);
    if (mbKilled) return Status::Dropped;  // a setter may kill its own tween
    if (mSettings.onUpdate) {
        mSettings.onUpdate(eased);
        if (mbKilled) return Status::Dropped;
    }
    return Status::Running;
}

void Tween::Complete(const Scene& scene) {
    GameObject* object = nullptr;
    if (!ResolveTargets(scene, object)) return;
    // Completed while still waiting: the start value is needed even here, since a yoyo may end on
    // it. onStart is not fired on this path.
    if (!mbStarted) {
        mbStarted = true;
        if (!mbFromSet) CaptureFrom(object);
    }
    // Finite loops end on the last play's end; an endless one stopped now ends on its current play's.
    const std::int64_t lastPlay =
        mSettings.loops == TweenSettings::INFINITE_LOOPS ? mPlaysDone : static_cast<std::int64_t>(mSettings.loops) - 1;
    // Yoyo with loops = 2 ends on play 1, which runs backward, so the final value is the start
    // value.
    const float eased = IsForwardPlay(lastPlay) ? 1.0f : 0.0f;
    Apply(eased, object);
    if (mbKilled) return;
    if (mSettings.onUpdate) {
        mSettings.onUpdate(eased);
        if (mbKilled) return;
    }
    if (mSettings.onComplete) mSettings.onComplete();
}

void Tween::Release() {
    // Assigning fresh settings destroys the old callbacks with their captures. The runner calls
    // this only when no tween callback is running.
    mSettings = TweenSettings{};
    mSetter = nullptr;
    mVectorSetter = nullptr;
    mFloat = nullptr;
    mColor = nullptr;
    mObject = {};
    // A free record counts as killed, so no handle resolves to it.
    mbKilled = true;
}

bool Tween::ResolveTargets(const Scene& scene, GameObject*& object) const {
    if (!mSettings.guard.IsNull()) {
        const GameObject* guard = scene.Resolve(mSettings.guard);
        if (!guard || guard->IsDestroyed()) return false;
    }
    if (!IsObjectTarget()) return true;
    // May be set even when the result is false; callers use it only after true.
    object = scene.Resolve(mObject);
    return object && !object->IsDestroyed();
}

// Object targets need the resolved object, and pointer targets need their pointer already set.
void Tween::CaptureFrom(GameObject* object) {
    switch (mTarget) {
        case TweenTarget::Setter:
        case TweenTarget::VectorSetter: break;  // always given a start value
        case TweenTarget::Float: mFrom[0] = *mFloat; break;
        case TweenTarget::Color: mFrom = FromColor(*mColor); break;
        case TweenTarget::Alpha: mFrom[0] = mColor->a; break;
        case TweenTarget::LocalPosition: mFrom = FromVec3(object->GetTransform().LocalPosition()); break;
        case TweenTarget::Position: mFrom = FromVec3(object->GetTransform().Position()); break;
        case TweenTarget::LocalRotation: mFrom = FromQuat(object->GetTransform().LocalRotation()); break;
        case TweenTarget::Rotation: mFrom = FromQuat(object->GetTransform().Rotation()); break;
        case TweenTarget::LocalScale: mFrom = FromVec3(object->GetTransform().LocalScale()); break;
    }
    mbFromSet = true;
}

void Tween::Apply(float eased, GameObject* object) {
    // Not clamped, so overshooting curves carry through: from 0 to 10 at 1.1 gives 11.
    const auto lerp = [eased](float a, float b) { return a + (b - a) * eased; };
    const auto lerp3 = [&] { return Vec3{lerp(mFrom[0], mTo[0]), lerp(mFrom[1], mTo[1]), lerp(mFrom[2], mTo[2])}; };
    switch (mTarget) {
        case TweenTarget::Setter:
            if (mSetter) mSetter(lerp(mFrom[0], mTo[0]));
            break;
        case TweenTarget::VectorSetter:
            if (mVectorSetter) mVectorSetter(lerp3());
            break;
        case TweenTarget::Float: *mFloat = lerp(mFrom[0], mTo[0]); break;
        case TweenTarget::Color:
            *mColor = Color{lerp(mFrom[0], mTo[0]), lerp(mFrom[1], mTo[1]), lerp(mFrom[2], mTo[2]), lerp(mFrom[3], mTo[3])};
            break;
        case TweenTarget::Alpha: mColor->a = lerp(mFrom[0], mTo[0]); break;
        case TweenTarget::LocalPosition: object->GetTransform().SetLocalPosition(lerp3()); break;
        case TweenTarget::Position: object->GetTransform().SetPosition(lerp3()); break;
        case TweenTarget::LocalRotation:
            object->GetTransform().SetLocalRotation(SlerpUnclamped(ToQuat(mFrom), ToQuat(mTo), eased));
            break;
        case TweenTarget::Rotation:
            object->GetTransform().SetRotation(SlerpUnclamped(ToQuat(mFrom), ToQuat(mTo), eased));
            break;
        case TweenTarget::LocalScale: object->GetTransform().SetLocalScale(lerp3()); break;
    }
}

} // namespace Engine
