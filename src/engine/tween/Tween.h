// One tween record: what it moves, from and to where, and where it is in its plays.
// TweenRunner keeps a fixed pool of these and steps them; game code holds TweenHandles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenSettings.h"

namespace Engine {

class GameObject;
class Scene;

enum class TweenTarget : std::uint8_t {
    Setter,         // a callback takes the value
    VectorSetter,   // a callback takes a Vec3 (from and to in xyz)
    Float,          // a float the caller keeps alive
    Color,          // all four channels of a Color
    Alpha,          // a Color's alpha only
    LocalPosition,  // an object's transform, through its GameObjectId
    Position,
    LocalRotation,  // slerped
    Rotation,
    LocalScale,
};

class Tween {
public:
    enum class Status { Running, Completed, Dropped };

    // ---- Life cycle (TweenRunner only)
    // A start value given here is used as is; without one it is read when the delay has passed.
    void Begin(TweenTarget target, TweenSettings settings, const std::array<float, 4>& to, const std::array<float, 4>* from);
    void SetFloatTarget(float* value) { mFloat = value; }
    void SetColorTarget(Color* color) { mColor = color; }
    void SetObjectTarget(GameObjectId object) { mObject = object; }
    void SetSetter(std::function<void(float)> setter) { mSetter = std::move(setter); }
    void SetVectorSetter(std::function<void(const Vec3&)> setter) { mVectorSetter = std::move(setter); }
    // Steps by seconds of its own clock; Dropped when its object or guard is gone.
    Status Advance(float seconds, const Scene& scene);
    // Jumps to where the last play ends and fires onComplete (unless its object is gone).
    void Complete(const Scene& scene);
    // Drops the callbacks; the record is free again.
    void Release();

    // ---- State
    bool UsesUnscaledTime() const { return mSettings.bUnscaledTime; }
    const void* Key() const { return mSettings.key; }
    GameObjectId Object() const { return mObject; }
    GameObjectId Guard() const { return mSettings.guard; }
    bool IsKilled() const { return mbKilled; }
    void MarkKilled() { mbKilled = true; }

private:
    bool IsObjectTarget() const { return mTarget >= TweenTarget::LocalPosition; }
    // Null and false when the tween must not touch anything any more.
    bool ResolveTargets(const Scene& scene, GameObject*& object) const;
    void CaptureFrom(GameObject* object);
    void Apply(float eased, GameObject* object);
    // Whether play number `play` (0-based) runs from start to end.
    bool IsForwardPlay(std::int64_t play) const { return mSettings.loopMode != LoopMode::Yoyo || play % 2 == 0; }

    TweenSettings mSettings;
    std::function<void(float)> mSetter;  // Setter tweens only
    std::function<void(const Vec3&)> mVectorSetter; // VectorSetter tweens only
    std::array<float, 4> mFrom{};        // Vec3 in xyz, Quat as wxyz, Color as rgba, a float in [0]
    std::array<float, 4> mTo{};
    float* mFloat = nullptr;             // Float tweens only; the caller keeps it alive or kills the tween
    Color* mColor = nullptr;             // Color and Alpha tweens only; likewise
    GameObjectId mObject;                // object tweens only
    float mDelayLeft = 0.0f;             // seconds
    float mPlayTime = 0.0f;              // seconds into the current play
    std::int64_t mPlaysDone = 0;
    TweenTarget mTarget = TweenTarget::Setter;
    bool mbFromSet = false;
    bool mbStarted = false;
    bool mbKilled = false;               // ended by a kill or a finish; freed by the runner after the tick
};

} // namespace Engine
