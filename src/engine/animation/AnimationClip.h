// One key-framed clip: tracks that move, turn, scale or show/hide objects named by
// a path relative to the animator's object, plus timed messages. Animator parses
// clips from its template fields and samples them every tick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MessageArg.h"
#include "engine/resources/Json.h"
#include "engine/tween/Easing.h"

namespace Engine {

enum class AnimatedProperty : std::uint8_t { Position, Rotation, Scale, Active };

// The value of one animated property; only the member of that property is meaningful.
struct AnimationValue {
    Vec3 vector;          // position or scale
    Quat rotation;
    bool bActive = true;
};

struct AnimationKey {
    float time = 0.0f;    // seconds from the clip's start
    Vec3 vector;          // position, scale, or Euler degrees of a "rotation" track
    Quat rotation;        // value of a "quaternion" track
    bool bActive = true;  // value of an "active" track
    Ease ease = Ease::Linear; // shapes the way from this key to the next
    bool bStep = false;   // holds this value until the next key
};

struct AnimationTrack {
    std::string path;     // relative to the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    bool bEuler = false;  // rotation keyed as Euler degrees (interpolated per axis, so 0 -> 360 spins)
    std::vector<AnimationKey> keys; // sorted by time, never empty
};

struct AnimationEvent {
    float time = 0.0f;    // seconds from the clip's start
    std::string message;  // sent to the animator's object (GameObject::SendMessage)
    MessageArg arg;       // built once so sending allocates nothing
};

class AnimationClip {
public:
    // Reads a clip object; malformed tracks, keys and events are logged and left out.
    void Read(const Json& clip, std::string_view name);

    // ---- sampling ----
    // The track's value at a time in seconds (clamped to its first and last key).
    static AnimationValue Sample(const AnimationTrack& track, float seconds);

    const std::string& Name() const { return mName; }
    float Length() const { return mLength; }
    bool IsLooping() const { return mbLoop; }
    const std::vector<AnimationTrack>& Tracks() const { return mTracks; }
    const std::vector<AnimationEvent>& Events() const { return mEvents; }

private:
    bool ReadTrack(const Json& node, AnimationTrack& track) const;
    bool ReadKey(const Json& node, AnimationTrack& track, AnimationKey& key) const;

    std::string mName;
    std::vector<AnimationTrack> mTracks;
    std::vector<AnimationEvent> mEvents; // sorted by time
    float mLength = 0.0f;                // seconds; 0 means a still pose
    bool mbLoop = false;
};

} // namespace Engine
