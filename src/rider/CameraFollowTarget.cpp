/*
 * Blends the camera by the given fraction towards its target's position plus a world-axis offset,
 * and leaves it alone while there is no target.
 */
#include "rider/CameraFollowTarget.h"

#include "engine/render/RenderFields.h"

namespace Frostrun {

void CameraFollowTarget::ReadFields(const Engine::Json& fields) {
    CameraTarget::ReadFields(fields);
    lockVertical = Engine::JsonReader::GetBool(fields, "lockVertical", lockVertical);
    TargetOffset = Engine::RenderFields::ReadVec3(fields, "TargetOffset", TargetOffset);
}

void CameraFollowTarget::LerpToTarget(float lerp) {
    Engine::GameObject* target = Target();
    if (!target) return;
    Engine::Transform& camera = transform();
    Engine::Vec3 p = Engine::Vec3::Lerp(camera.Position(), target->GetTransform().Position() + TargetOffset, lerp);
    // Applied after the blend, so the height takes effect at once, even for a small lerp.
    if (lockVertical) p.y = TargetOffset.y;
    camera.SetPosition(p);
}

} // namespace Frostrun
