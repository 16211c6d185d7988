/*
 * Builds clips from interleaved PCM and checks that they keep their sample format, count frames
 * rather than single samples, and read samples back as floats. Then gives both factories the same
 * malformed input and expects no clip and a logged reason that ends with the clip's name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using Engine::AudioClip;
using Engine::SampleFormat;

TEST(AudioClip, HoldsInterleavedSamplesInEitherFormat) {
    // Six samples on two channels make three frames. SampleAt takes the frame, then the channel,
    // and scales by 32768: frame 2, channel 1 is the sixth sample, and -8192 / 32768 = -0.25.
    auto ints = AudioClip::FromInt16("pair", 8000, 2, {0, 16384, -32768, 32767, 8192, -8192});
    ASSERT_TRUE(ints);
    EXPECT_EQ(ints->Format(), SampleFormat::Int16);
    EXPECT_EQ(ints->FrameCount(), 3u);
    EXPECT_DOUBLE_EQ(ints->LengthSeconds(), 3.0 / 8000.0);
    EXPECT_FLOAT_EQ(ints->SampleAt(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(ints->SampleAt(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(ints->SampleAt(2, 1), -0.25f);
    EXPECT_TRUE(ints->FloatSamples().empty());

    auto floats = AudioClip::FromFloat("mono", 44100, 1, std::vector<float>(44100, 0.5f));
    ASSERT_TRUE(floats);
    EXPECT_EQ(floats->Format(), SampleFormat::Float32);
    EXPECT_DOUBLE_EQ(floats->LengthSeconds(), 1.0);
    EXPECT_FLOAT_EQ(floats->SampleAt(100, 0), 0.5f);
    EXPECT_TRUE(floats->Int16Samples().empty());
    EXPECT_NE(ints->Id(), floats->Id());
}

TEST(AudioClip, MalformedPcmGivesNoClip) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        std::size_t samples;
        const char* error;
    };
    const Case cases[] = {
        {"no samples", 44100, 1, 0, "AudioClip: samples are not whole frames: no samples"},
        {"half a stereo frame", 44100, 2, 3, "AudioClip: samples are not whole frames: half a stereo frame"},
        {"zero rate", 0, 1, 10, "AudioClip: bad sample rate or channel count: zero rate"},
        {"no channels", 44100, 0, 10, "AudioClip: bad sample rate or channel count: no channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_FALSE(AudioClip::FromFloat(c.name, c.rate, c.channels, std::vector<float>(c.samples, 0.0f)));
        EXPECT_FALSE(AudioClip::FromInt16(c.name, c.rate, c.channels, std::vector<std::int16_t>(c.samples, 0)));
        // Each factory logs the message once per case, so both must use the same wording.
        EXPECT_EQ(capture.CountContaining(c.error), 2);
    }
}
