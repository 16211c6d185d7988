/*
 * Turns clamped progress into eased progress with one closed formula per curve. Evaluate settles
 * both ends before its switch, so the formulas see t strictly between 0 and 1 and need not land on
 * the ends themselves. The power and bounce curves share small helpers; the others are written out
 * in their cases. In-out curves join two half-height pieces at t = 0.5. Nothing here keeps state.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {
// Penner's constants: back's overshoot, and elastic's periods.
constexpr float BACK_C1 = 1.70158f;
// Only in-out back uses this larger value, about 2.595: its swings are halved, and the factor
// keeps the overshoot near 10% as in the plain back curves.
constexpr float BACK_C2 = BACK_C1 * 1.525f;
// One more than BACK_C1, so that InBack's cubic and square terms differ by exactly 1 at t = 1.
constexpr float BACK_C3 = BACK_C1 + 1.0f;
// The sine is fed 10t, so one swing lasts 0.3 of the tween; with 20t and ELASTIC_C5 it lasts
// 0.225.
constexpr float ELASTIC_C4 = 2.0f * PI / 3.0f;
constexpr float ELASTIC_C5 = 2.0f * PI / 4.5f;

// Four parabolas of equal steepness that meet at height 1. N1 is D1 squared, so the first reaches
// 1 at t = 1 / D1. The later ones are centred between their touches and lifted to 0.75, 0.9375 and
// 0.984375, giving rebounds of 1/4, 1/16 and 1/64.
float OutBounce(float t) {
    constexpr float N1 = 7.5625f;
    constexpr float D1 = 2.75f;
    if (t < 1.0f / D1) return N1 * t * t;
    if (t < 2.0f / D1) {
        t -= 1.5f / D1;
        return N1 * t * t + 0.75f;
    }
    if (t < 2.5f / D1) {
        t -= 2.25f / D1;
        return N1 * t * t + 0.9375f;
    }
    t -= 2.625f / D1;
    return N1 * t * t + 0.984375f;
}

float Pow(float base, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}
// In, out and in-out of t^n.
float InPower(float t, int n) { return Pow(t, n); }
float OutPower(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPower(float t, int n) {
    // The factors make both halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and
    // t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}
} // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Clamp01(t);  // NaN becomes 0 as well
    // The ends return exact values because some formulas miss them: InExpo would start at 2^-10,
    // not 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine: return std::sin(t * PI / 2.0f);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack: return BACK_C3 * t * t * t - BACK_C1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + BACK_C3 * u * u * u + BACK_C1 * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            return t < 0.5f ? (u * u * ((BACK_C2 + 1.0f) * u - BACK_C2)) / 2.0f
                            : ((u - 2.0f) * (u - 2.0f) * ((BACK_C2 + 1.0f) * (u - 2.0f) + BACK_C2) + 2.0f) / 2.0f;
        }
        // The phase puts the sine at -1 when t reaches 1: (10 - 10.75) * 2 PI / 3 is -PI / 2, so
        // the curve arrives at 1.
        case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_C4);
        case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_C4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_C5)) / 2.0f
                            : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_C5)) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum value, so the order must match Ease. A name left out would leave a null
    // pointer at the end, not a build error.
    static constexpr const char* NAMES[EASE_COUNT] = {
        "Linear",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InSine", "OutSine", "InOutSine",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    const int index = static_cast<int>(ease);
    return index >= 0 && index < EASE_COUNT ? NAMES[index] : "Unknown";
}

} // namespace Engine
