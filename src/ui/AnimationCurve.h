// A curve of key frames (time, value, in and out slopes) evaluated with cubic
// Hermite pieces, for easing shapes the standard curves do not have (a pop that
// overshoots twice). TransitionScale uses one as its custom easing.
#pragma once

#include <vector>

#include "engine/resources/Json.h"

namespace Frostrun {

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope arriving at the key
        float outTangent = 0;  // slope leaving it
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);
    // [[time, value], ...] or [[time, value, inTangent, outTangent], ...]; keys
    // without slopes get the slope through their neighbours. Anything else is
    // skipped; no valid key gives an empty curve.
    static AnimationCurve FromJson(const Engine::Json& keys);
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);

    // Before the first key the first value, after the last the last value; an
    // empty curve gives t itself (the straight line), one key its value.
    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return mKeys; }
    bool Empty() const { return mKeys.empty(); }

private:
    std::vector<Key> mKeys; // sorted by time
};

} // namespace Frostrun
