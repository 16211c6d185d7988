// A simpler camera follower than the preset rig: keeps the offset the camera
// had from its target at start, closes in on it each frame and can turn to
// look at the target. With ShowJumpGraph it keeps the target's last heights
// and vertical speeds for a debug graph.
//
// Template fields: "target" (object name), "followPosition" (true),
// "followSpeed" (3), "lockVertical" (true), "lookAt" (false), "lookAtSpeed" (3),
// "ShowJumpGraph" (false).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rider/CameraTarget.h"

namespace Frostrun {

class CameraFollow : public Engine::Component {
public:
    static constexpr int JUMP_GRAPH_SAMPLES = 100;

    struct JumpSample {
        float height = 0.0f;         // metres
        float verticalSpeed = 0.0f;  // metres per second
    };

    CameraFollow();
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;
    void LateUpdate() override;

    void SetTarget(const Engine::GameObject* target);
    const Engine::Vec3& Offset() const { return offset; }
    // Oldest first; fewer than JUMP_GRAPH_SAMPLES until that many frames were recorded.
    int JumpSampleCount() const { return mSampleCount; }
    JumpSample JumpSampleAt(int index) const;

    bool followPosition = true;
    float followSpeed = 3.0f;   // per second
    bool lockVertical = true;
    bool lookAt = false;
    float lookAtSpeed = 3.0f;   // per second
    bool ShowJumpGraph = false;

private:
    void RecordJumpSample(const Engine::Vec3& targetPosition, float dt);

    CameraTargetRef mTarget;
    Engine::Vec3 offset;          // camera minus target at start (or when the target first appears)
    bool mbOffsetTaken = false;
    std::array<JumpSample, JUMP_GRAPH_SAMPLES> mSamples{}; // ring
    int mSampleCount = 0;
    int mNextSample = 0;
    float mLastTargetY = 0.0f;
};

} // namespace Frostrun
