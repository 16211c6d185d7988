#include "rider/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace Frostrun {

CameraShake::CameraShake() { SetTicks(Engine::Tick::Update | Engine::Tick::LateUpdate); }

void CameraShake::ReadFields(const Engine::Json& fields) {
    maxStrength = Engine::JsonReader::GetFloat(fields, "maxStrength", maxStrength);
}

void CameraShake::Shake(float strength, float seconds) {
    if (!(strength > 0.0f) || !(seconds > 0.0f)) {
        Stop();
        return;
    }
    strength = std::min(strength, maxStrength);
    // A light knock during a crash's shake must not cut it short.
    const float leftNow = IsShaking() ? mStrength * mSecondsLeft / mSeconds : 0.0f;
    if (IsShaking() && leftNow >= strength && mSecondsLeft >= seconds) return;
    mStrength = strength;
    mSeconds = seconds;
    mSecondsLeft = seconds;
    mClock = 0.0f;
}

void CameraShake::Stop() {
    mSecondsLeft = 0.0f;
    RemoveOffset();
}

Engine::Vec3 CameraShake::OffsetAt(float strength, float secondsLeft, float seconds, float clock) {
    if (!(seconds > 0.0f) || secondsLeft <= 0.0f) return {};
    const float amount = strength * Engine::Clamp01(secondsLeft / seconds);
    // Unrelated frequencies: a wobble that does not repeat visibly and needs no random source.
    return {amount * std::sin(clock * 47.0f), amount * 0.6f * std::sin(clock * 59.0f + 1.3f), 0.0f};
}

void CameraShake::RemoveOffset() {
    if (!mbApplied) return;
    mbApplied = false;
    Engine::Transform& camera = transform();
    // Only our own offset comes off: a camera moved since (a preset move, a snap) is left where it was put.
    if (camera.LocalPosition() == mAppliedAt) camera.SetLocalPosition(mAppliedAt - mApplied);
}

void CameraShake::Reapply() {
    if (!IsShaking() || !IsActiveAndEnabled()) return;
    Engine::Transform& camera = transform();
    mAppliedAt = camera.LocalPosition() + mApplied;
    camera.SetLocalPosition(mAppliedAt);
    mbApplied = true;
}

void CameraShake::Update() { RemoveOffset(); }

void CameraShake::LateUpdate() {
    RemoveOffset();
    if (!IsShaking()) return;
    const float dt = Engine::Time::UnscaledDeltaTime();
    mClock += dt;
    mSecondsLeft = std::max(0.0f, mSecondsLeft - dt);
    mApplied = OffsetAt(mStrength, mSecondsLeft, mSeconds, mClock);
    if (!IsShaking()) return;
    Engine::Transform& camera = transform();
    // Along the camera's own right and up, so the view jitters rather than dives.
    const Engine::Quat rotation = camera.LocalRotation();
    mApplied = rotation * mApplied;
    mAppliedAt = camera.LocalPosition() + mApplied;
    camera.SetLocalPosition(mAppliedAt);
    mbApplied = true;
}

void CameraShake::OnDisable() { Stop(); }

} // namespace Frostrun
