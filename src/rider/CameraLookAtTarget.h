// Turns the camera towards a point offset from its target, part of the way
// each frame, so the view swings smoothly after the rider. The preset rig
// writes the offset.
//
// Template fields: those of CameraTarget, "TargetOffset" ([x, y, z] metres).
#pragma once

#include "engine/core/Math.h"
#include "rider/CameraTarget.h"

namespace Frostrun {

class CameraLookAtTarget : public CameraTarget {
public:
    void ReadFields(const Engine::Json& fields) override;
    void LerpToTarget(float lerp) override;

    // Normalised linear blend of two rotations by t (clamped to 0..1), the short way round.
    static Engine::Quat Nlerp(const Engine::Quat& a, const Engine::Quat& b, float t);

    Engine::Vec3 TargetOffset; // metres from the target, world axes
};

} // namespace Frostrun
