// One named framing of a run camera: where it sits and where it looks,
// relative to the rider, and how long the move to it takes. A camera's
// CameraLookAndFollowPresets holds a list of them from its template.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

namespace Frostrun {

struct CameraPreset {
    static constexpr float DEFAULT_TRANSITION_DURATION = 1.0f; // seconds

    std::string PresetName;
    Engine::Vec3 FollowOffset;  // metres from the rider; y is the camera's height when the follower locks it
    Engine::Vec3 LookatOffset;  // metres from the rider
    float TransitionDuration = DEFAULT_TRANSITION_DURATION; // seconds of real time

    // {"PresetName", "FollowOffset": [x, y, z], "LookatOffset": [x, y, z], "TransitionDuration"}.
    static CameraPreset FromJson(const Engine::Json& fields);
};

} // namespace Frostrun
