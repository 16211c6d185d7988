// The parsed state machine of an Animator: parameters, clips, states and their
// transitions, read once from the component's template fields (format in Animator.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/resources/Json.h"

namespace Engine {

enum class AnimatorParameterType : std::uint8_t { Bool, Int, Trigger };
enum class AnimatorComparison : std::uint8_t { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0; // bools and triggers as 0 / 1
};

struct AnimatorCondition {
    int parameter = -1;   // index into the parameters
    AnimatorComparison comparison = AnimatorComparison::Equal;
    int value = 1;        // bools as 0 / 1; unused for triggers
};

struct AnimatorTransition {
    int target = -1;           // state index
    std::vector<AnimatorCondition> conditions; // all must hold
    float exitTime = -1.0f;    // normalized time of the source state; negative means none
    float duration = 0.0f;     // seconds of cross-fade
    float offset = 0.0f;       // normalized time the target starts at
};

struct AnimatorState {
    std::string name;
    int clip = -1;             // clip index; -1 means no clip (a still, zero-length state)
    float speed = 1.0f;        // multiplies the clip's time
    std::vector<AnimatorTransition> transitions; // tried in order
};

class AnimatorDefinition {
public:
    // Replaces everything with what fields describe; errors are logged and the
    // faulty piece left out.
    void Read(const Json& fields);

    int FindState(std::string_view name) const;     // -1 when absent
    int FindParameter(std::string_view name) const; // -1 when absent

    const std::vector<AnimatorParameter>& Parameters() const { return mParameters; }
    const std::vector<AnimationClip>& Clips() const { return mClips; }
    const std::vector<AnimatorState>& States() const { return mStates; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return mAnyState; }
    int DefaultState() const { return mDefaultState; }
    bool IsUnscaledTime() const { return mbUnscaledTime; }

private:
    void ReadParameters(const Json* node);
    void ReadClips(const Json* node);
    void ReadStates(const Json* node);
    void ReadTransitions(const Json* node, std::string_view from, std::vector<AnimatorTransition>& out) const;
    bool ReadCondition(const Json& node, AnimatorCondition& condition) const;
    int FindClip(std::string_view name) const;

    std::vector<AnimatorParameter> mParameters;
    std::vector<AnimationClip> mClips;
    std::vector<AnimatorState> mStates;
    std::vector<AnimatorTransition> mAnyState; // tried before the current state's own
    int mDefaultState = -1;                    // -1 means no states
    bool mbUnscaledTime = false;
};

} // namespace Engine
