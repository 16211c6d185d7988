// Pulls the camera back and widens its view as the rider rises: the target's
// height between targetMinY and targetMaxY blends the camera's position and
// field of view from the minimum settings to the maximum ones.
//
// Template fields: "target" (object name), "targetMinY", "targetMaxY" (metres),
// "camMinSettings" and "camMaxSettings" ({"position": [x, y, z], "FOV": degrees}).
// The position is the camera's local one, so the zoom rides on whatever carries it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rider/CameraTarget.h"

namespace Frostrun {

struct CameraData {
    Engine::Vec3 position; // metres, local
    float FOV = 60.0f;     // degrees, vertical
};

class CameraZoomOnJump : public Engine::Component {
public:
    CameraZoomOnJump();
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;
    void Update() override;

    // 0 at or below targetMinY, 1 at or above targetMaxY; equal or swapped bounds step from 0 to 1 above targetMinY.
    float BlendFor(float targetY) const;
    void SetTarget(const Engine::GameObject* target) { mTarget.Set(target); }

    float targetMinY = 0.0f; // metres
    float targetMaxY = 1.0f; // metres
    CameraData camMinSettings;
    CameraData camMaxSettings;

private:
    CameraTargetRef mTarget;
};

} // namespace Frostrun
