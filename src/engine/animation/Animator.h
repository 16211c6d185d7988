// The animator: a state machine of named, key-framed states that move, turn, scale
// and show/hide the child objects of a model, with bool/int/trigger parameters,
// cross-fades and timed messages. Riders, pickups, flags and UI widgets carry one.
//
// Template fields (component "Animator"):
//   {
//     "type": "Animator",
//     "unscaledTime": false,        // true: runs on real time, also while the time scale is 0
//     "defaultState": "Idle",       // entered at Awake; default the first state
//     "parameters": [
//       {"name": "jump", "type": "bool", "default": false},
//       {"name": "trickType", "type": "int", "default": 0},
//       {"name": "next", "type": "trigger"}
//     ],
//     "clips": [                    // shared clips; a state may also write its clip inline
//       {"name": "Spin",
//        "loop": true,              // default false: holds the last pose at the end
//        "length": 1.2,             // seconds; default the last key or event time
//        "tracks": [
//          {"path": "Body/Head",    // below the animator's object; "" is the object itself
//           "property": "position", // "position", "rotation" (Euler degrees, per-axis, so
//                                   // 0 -> 360 is a full turn), "quaternion" ([w, x, y, z]),
//                                   // "scale" or "active" (true / false)
//           "keys": [{"time": 0, "value": [0, 0, 0], "ease": "OutQuad"},
//                    {"time": 0.6, "value": [0, 1, 0]}]}
//        ],
//        "events": [{"time": 0.3, "message": "PlayAudio", "value": 1}]} // SendMessage to the object
//     ],
//     "states": [
//       {"name": "Idle", "clip": "Spin", "speed": 1,
//        "transitions": [
//          {"to": "Jump",
//           "conditions": [{"parameter": "jump", "value": true},            // bool
//                          {"parameter": "trickType", "op": ">=", "value": 2}, // int: == != > < >= <=
//                          {"parameter": "next"}],                        // trigger
//           "exitTime": 0.8,        // optional: only once the state reached this normalized time
//           "duration": 0.1,        // seconds of cross-fade; default 0
//           "offset": 0}]},         // normalized time the target starts at
//       {"name": "Jump", "clip": {"tracks": [...]}}
//     ],
//     "anyState": [ ...transitions tried first from whatever state is current, except into itself ]
//   }
// A key's "ease" (an Engine::Ease name, or "Step" to hold) shapes the way to the next key;
// default "Linear". Quaternion keys do not overshoot. "active" keys switch on arrival.
//
// Behaviour worth knowing:
// - Children are looked up once, at Awake, and held by id: a child that dies is skipped.
//   The pose the children have at Awake is their rest pose.
// - A channel (child and property) is written only while a playing state animates it;
//   when the state changes to one that does not, it goes back to its rest pose, and a
//   cross-fade blends towards or from that rest pose.
// - A transition fires when all its conditions hold (and its exit time has been
//   reached, if it has one); it consumes the triggers it tested. At most one per tick;
//   any-state transitions first, then the current state's in order.
// - Normalized time counts loops (1.5 is halfway through the second loop); a clip that
//   does not loop stops at 1. A state without clip or of zero length is at 1 at once.
// - During a cross-fade the current state is already the target.
// - Play and CrossFade set the pose at once; each tick then advances time by the frame's
//   delta times the animator's and the state's speeds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Engine {

class Animator : public Component {
public:
    // Called once when a state that does not loop reaches its end while current.
    using StateFinishedHandler = std::function<void(std::string_view stateName)>;

    Animator();

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void Awake() override;
    void Update() override;

    // ---- playing ----
    // Jumps to the state at a normalized time (0 start, 1 end). An unknown name is logged
    // and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades from the current pose into the state over seconds (0 or less plays at once).
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0.0f);
    // One tick of the given seconds (Update passes the frame's delta); for tools and benches.
    void Advance(float seconds);

    // ---- parameters (an unknown name or a wrong kind is logged once and ignored) ----
    void SetBool(std::string_view name, bool bValue);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // ---- queries ----
    const std::string& CurrentStateName() const; // empty when there are no states
    bool IsInState(std::string_view stateName) const;
    bool HasState(std::string_view stateName) const;
    bool HasParameter(std::string_view name) const;
    float NormalizedTime() const;  // of the current state
    bool IsInTransition() const { return mbFading; }
    const AnimatorDefinition& Definition() const { return mDefinition; }

    // ---- settings ----
    bool IsUnscaledTime() const { return mbUnscaledTime; }
    void SetUnscaledTime(bool bUnscaled) { mbUnscaledTime = bUnscaled; }
    float Speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }
    void SetOnStateFinished(StateFinishedHandler handler) { mOnStateFinished = std::move(handler); }

private:
    struct Channel {
        GameObjectId target;
        AnimatedProperty property = AnimatedProperty::Position;
        AnimationValue rest;       // the pose at Awake
    };
    struct Playback {
        int state = -1;            // -1 means none
        float time = 0.0f;         // seconds into the current loop of the clip
        int loops = 0;             // completed loops (looping clips only)
    };

    void Bind();
    void EnterState(int state, float normalizedTime, float fadeSeconds);
    void AdvancePlayback(Playback& playback, float seconds) const;
    float LengthOf(int state) const;
    bool IsLooping(int state) const;
    float NormalizedOf(const Playback& playback) const;
    bool TryTransitions(float previousNormalized, bool bFirstTick);
    bool ExitTimeReached(const AnimatorTransition& transition, float previousNormalized, bool bFirstTick) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void FireEvents(const Playback& before, bool bFirstTick);
    void SamplePlayback(const Playback& playback, std::vector<AnimationValue>& pose,
                        std::vector<std::uint8_t>& touched) const;
    void ComputePose();
    void ApplyPose();
    void WriteChannel(const Channel& channel, const AnimationValue& value) const;
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;

    AnimatorDefinition mDefinition;
    std::vector<Channel> mChannels;
    std::vector<std::vector<int>> mTrackChannels; // [clip][track] -> channel; -1 means its child is missing
    std::vector<int> mParameterValues;            // per parameter; bools and triggers as 0 / 1
    // Pose buffers, one entry per channel, sized at Awake so ticks allocate nothing.
    std::vector<AnimationValue> mPose;
    std::vector<AnimationValue> mFromPose;
    std::vector<AnimationValue> mSnapshot;        // the pose an interrupted fade started from
    std::vector<std::uint8_t> mTouched;           // non-zero: animated this tick
    std::vector<std::uint8_t> mFromTouched;
    std::vector<std::uint8_t> mSnapshotTouched;
    std::vector<std::uint8_t> mLastTouched;       // written by the last applied pose
    mutable std::vector<std::string> mReportedNames; // bad parameter names already logged
    StateFinishedHandler mOnStateFinished;        // empty means nobody listens
    Playback mCurrent;
    Playback mFrom;                               // the state faded from, unless mbFromSnapshot
    float mFadeElapsed = 0.0f;                    // seconds
    float mFadeDuration = 0.0f;                   // seconds
    float mSpeed = 1.0f;
    int mEntryCount = 0;                          // states entered; tells a handler changed the state
    bool mbFading = false;
    bool mbFromSnapshot = false;
    bool mbJustEntered = false;                   // no tick since the state was entered
    bool mbFinishedSent = false;
    bool mbUnscaledTime = false;
    bool mbBound = false;                         // Awake ran: children resolved, buffers sized
};

} // namespace Engine
