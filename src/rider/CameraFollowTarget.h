// Moves the camera after its target, kept at an offset from it; with
// lockVertical the camera holds a fixed height (the offset's y) however the
// rider rises and falls. The preset rig writes the offset.
//
// Template fields: those of CameraTarget, "lockVertical" (true), "TargetOffset" ([x, y, z] metres).
#pragma once

#include "engine/core/Math.h"
#include "rider/CameraTarget.h"

namespace Frostrun {

class CameraFollowTarget : public CameraTarget {
public:
    void ReadFields(const Engine::Json& fields) override;
    void LerpToTarget(float lerp) override;

    bool lockVertical = true;
    Engine::Vec3 TargetOffset; // metres from the target, world axes
};

} // namespace Frostrun
