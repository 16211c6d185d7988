/*
 * Eases a camera after a target while keeping the framing it started with. The first LateUpdate
 * that resolves the target measures the offset; later ones blend the position, then the rotation,
 * and optionally record the target's height in a ring buffer.
 */
#include "rider/CameraFollow.h"

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "rider/CameraLookAtTarget.h"

namespace Frostrun {

CameraFollow::CameraFollow() { SetTicks(Engine::Tick::LateUpdate); }

void CameraFollow::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mTarget.SetName(JsonReader::GetString(fields, "target", mTarget.Name()));
    followPosition = JsonReader::GetBool(fields, "followPosition", followPosition);
    followSpeed = JsonReader::GetFloat(fields, "followSpeed", followSpeed);
    lockVertical = JsonReader::GetBool(fields, "lockVertical", lockVertical);
    lookAt = JsonReader::GetBool(fields, "lookAt", lookAt);
    lookAtSpeed = JsonReader::GetFloat(fields, "lookAtSpeed", lookAtSpeed);
    ShowJumpGraph = JsonReader::GetBool(fields, "ShowJumpGraph", ShowJumpGraph);
}

void CameraFollow::SetTarget(const Engine::GameObject* target) {
    mTarget.Set(target);
    // Makes the next LateUpdate measure the offset again from where the camera stands, so a new
    // target keeps the current distance.
    mbOffsetTaken = false;
}

void CameraFollow::Start() {
    if (!mTarget.Name().empty()) mTarget.LookUp(gameObject()->GetScene());
}

CameraFollow::JumpSample CameraFollow::JumpSampleAt(int index) const {
    if (index < 0 || index >= mSampleCount) return {};
    // Until the ring is full the oldest sample is in slot 0; afterwards it is the slot due to be
    // overwritten. With mNextSample at 3, index 98 reads slot (3 + 98) % 100 = 1.
    const int oldest = mSampleCount < JUMP_GRAPH_SAMPLES ? 0 : mNextSample;
    return mSamples[static_cast<std::size_t>((oldest + index) % JUMP_GRAPH_SAMPLES)];
}

void CameraFollow::RecordJumpSample(const Engine::Vec3& targetPosition, float dt) {
    // A frame of zero length records speed 0 instead of dividing by zero.
    const float speed = dt > 0.0f ? (targetPosition.y - mLastTargetY) / dt : 0.0f;
    mLastTargetY = targetPosition.y;
    mSamples[static_cast<std::size_t>(mNextSample)] = {targetPosition.y, speed};
    mNextSample = (mNextSample + 1) % JUMP_GRAPH_SAMPLES;
    if (mSampleCount < JUMP_GRAPH_SAMPLES) ++mSampleCount;
}

void CameraFollow::LateUpdate() {
    Engine::GameObject* target = mTarget.Resolve(gameObject()->GetScene());
    if (!target) return;
    Engine::Transform& camera = transform();
    const Engine::Vec3 targetPosition = target->GetTransform().Position();
    if (!mbOffsetTaken) {
        // The framing the designer set up is the one to keep.
        offset = camera.Position() - targetPosition;
        mbOffsetTaken = true;
        mLastTargetY = targetPosition.y;
    }
    const float dt = Engine::Time::DeltaTime();
    if (followPosition) {
        // At followSpeed 3 and a 0.02 s frame the camera closes 6% of the gap; the clamp stops a
        // long frame from overshooting.
        Engine::Vec3 p = Engine::Vec3::Lerp(camera.Position(), targetPosition + offset, Engine::Clamp01(followSpeed * dt));
        if (lockVertical) p.y = offset.y;
        camera.SetPosition(p);
    }
    if (lookAt) {
        const Engine::Vec3 look = targetPosition - camera.Position();
        // A camera standing on its target has no direction to look in, so it keeps its rotation.
        if (look.SqrLength() > 1e-12f)
            camera.SetRotation(CameraLookAtTarget::Nlerp(camera.Rotation(), Engine::Quat::LookRotation(look),
                                                         lookAtSpeed * dt));
    }
    if (ShowJumpGraph) RecordJumpSample(targetPosition, dt);
}

} // namespace Frostrun
