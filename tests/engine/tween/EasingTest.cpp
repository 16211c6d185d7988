/*
 * Checks the easing curves as pure functions of progress, with no runner or scene involved. The
 * tests narrow from general to particular: the end points and clamping hold for every enum value,
 * a table pins exact values inside the range, and a mirror check ties each listed In curve to its
 * Out partner. The last test covers the names, which the other tests use to label their failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Easing.h"

using Engine::Ease;
using Engine::Easing;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values running from 0 to EASE_COUNT - 1
    // without gaps; a new curve inside that range is covered without touching this test.
    for (int i = 0; i < Engine::EASE_COUNT; ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(ease));
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        // Outside [0, 1] the progress is clamped, so a late tick never overshoots the end.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        // NaN compares false with everything, so it can slip through a clamp built on plain
        // comparisons; here it must count as no progress.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, NAN), 0.0f);
    }
}

TEST(Easing, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;  // from the published curve definitions, worked by hand
    };
    // Two rows traced: InOutQuad at 0.25 is in its first half, 2 * 0.25 * 0.25 = 0.125. OutBounce
    // at 0.5 is in its second arc, 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and InBounce
    // at 0.5 is 1 minus that, 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::InOutElastic, 0.75f, 0.9880306f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance is absolute and leaves room for the table's constants, some of which are
        // rounded to seven decimals.
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Easing, InAndOutMirrorEachOther) {
    // Out(t) = 1 - In(1 - t) for every family: a slip in one half of the table shows here.
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                             {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint},
                             {Ease::InSine, Ease::OutSine},     {Ease::InExpo, Ease::OutExpo},
                             {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(Easing::Name(pair[0]));
        // Samples 0.05, 0.15 and so on up to 0.95, staying off the ends, which the first test
        // already pins.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Easing::Evaluate(pair[1], t), 1.0f - Easing::Evaluate(pair[0], 1.0f - t), 1e-5f) << "t=" << t;
        }
    }
}

TEST(Easing, NamesFollowTheEnum) {
    EXPECT_STREQ(Easing::Name(Ease::Linear), "Linear");
    EXPECT_STREQ(Easing::Name(Ease::InOutElastic), "InOutElastic");
    EXPECT_STREQ(Easing::Name(Ease::InOutBounce), "InOutBounce");
    // EASE_COUNT is one past the last curve, so it stands for any value with no name of its own.
    EXPECT_STREQ(Easing::Name(static_cast<Ease>(Engine::EASE_COUNT)), "Unknown");
}
