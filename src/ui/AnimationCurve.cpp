/*
 * Builds time-sorted key frames from code or JSON and interpolates between them. Evaluate searches
 * by time, so both ways of building end in the sorting constructor.
 */
#include "ui/AnimationCurve.h"

#include <algorithm>

namespace Frostrun {

// The stable sort keeps keys of equal time in the order given, which decides the value on each
// side of such a jump.
AnimationCurve::AnimationCurve(std::vector<Key> keys) : mKeys(std::move(keys)) {
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Equal times get slope 0 instead of a division by zero.
AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::FromJson(const Engine::Json& keys) {
    std::vector<Key> out;
    std::vector<bool> hasSlopes;
    if (!keys.is_array()) return {};
    for (const Engine::Json& k : keys) {
        // Exactly two or four numbers make a key; a list of three is skipped.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) continue;
        bool bNumbers = true;
        for (const Engine::Json& v : k) bNumbers = bNumbers && v.is_number();
        if (!bNumbers) continue;
        Key key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        out.push_back(key);
        hasSlopes.push_back(k.size() == 4);
    }
    // Sort keys and their flags together before filling in the missing slopes.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return out[a].time < out[b].time; });
    std::vector<Key> sorted;
    std::vector<bool> sortedSlopes;
    for (std::size_t i : order) {
        sorted.push_back(out[i]);
        sortedSlopes.push_back(hasSlopes[i]);
    }
    // An end key stands in for its own missing neighbour. Keys (0,0), (1,2), (3,3) without slopes
    // get 2/1 = 2, 3/3 = 1 and 1/2 = 0.5. A lone key keeps its slopes.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sortedSlopes[i] || sorted.size() < 2) continue;
        const Key& before = sorted[i > 0 ? i - 1 : i];
        const Key& after = sorted[i + 1 < sorted.size() ? i + 1 : i];
        const float span = after.time - before.time;
        const float slope = span != 0 ? (after.value - before.value) / span : 0.0f;
        sorted[i].inTangent = sorted[i].outTangent = slope;
    }
    return AnimationCurve(std::move(sorted));
}

// The early returns leave t strictly between the first and last times, so the search below finds a
// key that has another before it.
float AnimationCurve::Evaluate(float t) const {
    if (mKeys.empty()) return t;
    if (t <= mKeys.front().time) return mKeys.front().value;
    if (t >= mKeys.back().time) return mKeys.back().value;
    // First key after t; t lies in [a, b).
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, so span scales them to the 0..1 segment. Linear(0, 0, 2, 1) at
    // t = 1 gives 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace Frostrun
