/*
 * Each LerpToTarget call takes the direction from the camera's world position to the target's
 * position plus TargetOffset, turns it into a rotation and blends the current one towards it
 * through Nlerp. With no target the rotation is left as it is.
 */
#include "rider/CameraLookAtTarget.h"

#include "engine/render/RenderFields.h"

namespace Frostrun {

void CameraLookAtTarget::ReadFields(const Engine::Json& fields) {
    CameraTarget::ReadFields(fields);
    TargetOffset = Engine::RenderFields::ReadVec3(fields, "TargetOffset", TargetOffset);
}

Engine::Quat CameraLookAtTarget::Nlerp(const Engine::Quat& a, const Engine::Quat& bIn, float t) {
    t = Engine::Clamp01(t);
    Engine::Quat b = bIn;
    // A quaternion and its negation are the same rotation; a negative dot product means the blend
    // would go the long way round.
    if (a.Dot(b) < 0.0f) b = {-b.w, -b.x, -b.y, -b.z};
    return Engine::Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
        .Normalized();
}

void CameraLookAtTarget::LerpToTarget(float lerp) {
    Engine::GameObject* target = Target();
    if (!target) return;
    Engine::Transform& camera = transform();
    const Engine::Vec3 look = target->GetTransform().Position() + TargetOffset - camera.Position();
    // Standing on the point itself there is no direction to look along.
    if (look.SqrLength() < 1e-12f) return;
    camera.SetRotation(Nlerp(camera.Rotation(), Engine::Quat::LookRotation(look), lerp));
}

} // namespace Frostrun
