/*
 * Checks how a TrickSequence packs spins into one 32-bit value, four bits apiece, and reads them
 * back, and how it treats bad or surplus input.
 */
#include <gtest/gtest.h>

#include "rider/TrickSequence.h"

using Frostrun::TrickDirection;
using Frostrun::TrickSequence;

TEST(TrickSequence, PacksSpinsNewestLowest) {
    using D = TrickDirection;
    struct Case { const char* name; std::vector<D> spins; std::uint32_t value; std::vector<D> newestFirst; };
    // UP, UP, DOWN are 4, 4, 8 and pack to 0x448; reading from the low end gives DOWN first.
    const Case cases[] = {
        {"left then right", {D::LEFT, D::RIGHT}, 0x12u, {D::RIGHT, D::LEFT}},
        {"up up down", {D::UP, D::UP, D::DOWN}, 0x448u, {D::DOWN, D::UP, D::UP}},
        {"none", {}, 0u, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrickSequence seq;
        for (D d : c.spins) seq.AddToSequence(d);
        EXPECT_EQ(seq.FlagValue(), c.value);
        EXPECT_EQ(seq.Count(), static_cast<int>(c.spins.size()));
        EXPECT_EQ(seq.GetSequenceAsDirections(), c.newestFirst);
    }
}

TEST(TrickSequence, RefusesBadDirectionsAndANinthSpin) {
    TrickSequence seq;
    seq.AddToSequence(static_cast<TrickDirection>(9));
    EXPECT_EQ(seq.Count(), 0);
    for (int i = 0; i < 9; ++i) seq.AddToSequence(TrickDirection::LEFT);
    // Eight spins of four bits fill the 32 bits, so the ninth does not raise the count.
    EXPECT_EQ(seq.Count(), 8);
    EXPECT_EQ(seq.FlagValue(), 0x11111111u);
    seq.Clear();
    EXPECT_EQ(seq.FlagValue(), 0u);
    EXPECT_EQ(TrickSequence::GetTrickDirection(0), TrickDirection::NONE);
    // 0xC holds both the UP bit (4) and the DOWN bit (8), and UP wins.
    EXPECT_EQ(TrickSequence::GetTrickDirection(0xC), TrickDirection::UP);
}
