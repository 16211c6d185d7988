// The building blocks recipes are written with: each checked against the
// plain formula it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace Synth = Engine::Synth;

namespace {

// Peak of the filter's output over the second half of a second of sine, once it has settled.
float SettledPeak(double hz, float Synth::Svf::Out::*tap) {
    constexpr int RATE = 44100;
    Synth::Svf filter;
    // The 1000 Hz cutoff lies a factor of ten from both tones the filter test uses, 100 and 10000
    // Hz, so each is clearly kept or clearly dropped.
    filter.Set(1000.0, 0.7071, RATE);
    Synth::Osc osc(hz, RATE);
    float peak = 0.0f;
    for (int i = 0; i < RATE; ++i) {
        const float out = filter.Process(osc.Next()).*tap;
        // The first half second is left out because the filter starts from rest, and its settling
        // could show a peak that the steady tone does not have.
        if (i > RATE / 2) peak = std::max(peak, std::fabs(out));
    }
    return peak;
}

} // namespace

TEST(Synth, OscillatorFollowsTheSine) {
    for (double hz : {55.0, 440.0, 5000.0}) {
        SCOPED_TRACE(hz);
        Synth::Osc osc(hz, 44100);
        // A full second of samples, so that an error building up from step to step would show. The
        // first Next gives the sine at time zero.
        for (int i = 0; i < 44100; ++i) {
            ASSERT_NEAR(osc.Next(), std::sin(Synth::TWO_PI * hz * i / 44100.0), 1e-4) << "sample " << i;
        }
    }
}

TEST(Synth, NoiseRepeatsForASeedAndStaysInRange) {
    Synth::Noise a(0x1234u), b(0x1234u), other(0x1235u), zero(0u), one(1u);
    int differences = 0;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        // Adds 1 for each pair that differs. Neighbouring seeds may still agree by chance now and
        // then, so the bound below is a little under 10000.
        differences += x != other.Next();
        ASSERT_EQ(zero.Next(), one.Next()) << "a zero seed would stick at zero; it runs as seed 1";
    }
    EXPECT_GT(differences, 9900);
}

TEST(Synth, EnvelopesRiseAndFallOnTime) {
    // With a 0.01 s attack and a 0.1 s decay, 0.005 s is half way up the straight rise. At 0.11 s
    // the decay has run for 0.1 s, one time constant, leaving exp(-1), about 0.368.
    struct Case {
        const char* name;
        double t;
        float expected;
    } cases[] = {
        {"start", 0.0, 0.0f},
        {"half way up", 0.005, 0.5f},
        {"top", 0.01, 1.0f},
        {"one decay later", 0.11, static_cast<float>(std::exp(-1.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Synth::AttackDecay(c.t, 0.01, 0.1), c.expected, 1e-5);
    }
    Synth::Decay decay(0.1, 1000);
    float value = 0.0f;
    // 101 calls, because the first returns the level at time zero: the last is sample 100, which
    // is 0.1 s at 1000 Hz. A decay that began one sample further on would give exp(-1.01) and miss
    // the tolerance.
    for (int i = 0; i <= 100; ++i) value = decay.Next();
    EXPECT_NEAR(value, std::exp(-1.0), 1e-5);
}

TEST(Synth, FilterSplitsTheBandAtItsCutoff) {
    using Out = Synth::Svf::Out;
    struct Case {
        const char* name;
        double hz;
        float Out::*tap;
        float low, high; // expected peak range
    } cases[] = {
        {"low pass keeps a low tone", 100.0, &Out::low, 0.95f, 1.05f},
        {"low pass drops a high tone", 10000.0, &Out::low, 0.0f, 0.02f},
        {"high pass keeps a high tone", 10000.0, &Out::high, 0.95f, 1.05f},
        {"high pass drops a low tone", 100.0, &Out::high, 0.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float peak = SettledPeak(c.hz, c.tap);
        EXPECT_GE(peak, c.low);
        EXPECT_LE(peak, c.high);
    }
}

TEST(Synth, FadeTailEndsOnZeroAndLeavesTheRestAlone) {
    Synth::Buffer b(1000, 1.0f);
    Synth::FadeTail(b, 0.01, 10000); // the last 100 samples
    EXPECT_EQ(b[899], 1.0f);
    EXPECT_EQ(b[900], 1.0f) << "the fade starts at full level";
    // A straight fall from 1 at sample 900 to 0 at sample 999 is about 0.495 here, hence the
    // tolerance.
    EXPECT_NEAR(b[950], 0.5f, 0.01f);
    EXPECT_EQ(b.back(), 0.0f);
    EXPECT_TRUE(std::is_sorted(b.begin() + 900, b.end(), std::greater<float>()));
}

TEST(Synth, ToClipScalesThePeakToTheGivenLevel) {
    // The factor is the wanted peak over the largest absolute sample: 0.5 / 4 turns 2 into 0.25,
    // and 0.8 / 0.02 raises the quiet clip 40 times. Silence has no peak to divide by and must
    // stay zero.
    struct Case {
        const char* name;
        Synth::Buffer samples;
        float peak;
        std::vector<float> expected;
    } cases[] = {
        {"loud", {0.0f, 2.0f, -4.0f, 1.0f}, 0.5f, {0.0f, 0.25f, -0.5f, 0.125f}},
        {"quiet", {0.0f, 0.01f, -0.02f}, 0.8f, {0.0f, 0.4f, -0.8f}},
        {"silent", {0.0f, 0.0f}, 0.8f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = Synth::ToClip(c.name, 8000, c.samples, c.peak);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 8000);
        ASSERT_EQ(clip->FrameCount(), c.expected.size());
        // The tolerance is wider than one 16-bit step, about 0.00003.
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->SampleAt(i, 0), c.expected[i], 1e-4);
    }
}

TEST(Synth, LoopRingWrapsANoteRunningPastTheEnd) {
    Synth::LoopRing ring(120.0, 4, 100); // half a second a beat: 200 samples
    ASSERT_EQ(ring.Output().size(), 200u);
    EXPECT_DOUBLE_EQ(ring.BeatSamples(), 50.0);
    // Beat 3 starts at 3 * 50 = 150 and the note would end at 230, so its last 30 samples land on
    // 0 to 29.
    ring.Render(3.0, 0.8, [](double) { return 1.0f; }); // 80 samples from sample 150
    for (std::size_t i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const bool bSounding = i >= 150 || i < 30;
        EXPECT_EQ(ring.Output()[i], bSounding ? 1.0f : 0.0f);
    }
    // 10 s would be 1000 samples, five times round, but each sample is written once. Notes add up:
    // sample 100 was silent and becomes 1, sample 10 already held 1 and becomes 2.
    ring.Render(0.0, 10.0, [](double) { return 1.0f; }); // longer than the loop: one pass only
    EXPECT_EQ(ring.Output()[100], 1.0f);
    EXPECT_EQ(ring.Output()[10], 2.0f);
}

TEST(Synth, FilterCircularJoinsTheLoopWithoutASeam) {
    // A loop that ends on 1: a single pass would begin from rest, not from where the loop ends.
    Synth::Buffer b(400, 0.0f);
    std::fill(b.begin() + 200, b.end(), 1.0f);
    Synth::Svf filter;
    filter.Set(200.0, 0.7071, 8000);
    Synth::Buffer circular = b;
    // The filter is captured by reference, so it keeps the state it has at the loop's end, and the
    // pass below goes on from there.
    Synth::FilterCircular(circular, [&](float x) { return filter.Process(x).low; });
    // Going on past the end gives what the start holds: the loop's join.
    Synth::Buffer again = b;
    // One more pass over the untouched input must repeat the circular result, which holds only if
    // that result had already settled into the loop.
    for (float& s : again) s = filter.Process(s).low;
    for (std::size_t i = 0; i < b.size(); ++i) ASSERT_NEAR(again[i], circular[i], 1e-3) << "sample " << i;
    // The input is 0 here, yet the low pass still holds the 1 from the loop's end. Started from
    // rest it would give about 0.
    EXPECT_GT(circular[0], 0.9f) << "the start carries on from the loop's end";
}
