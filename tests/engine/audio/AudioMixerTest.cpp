/*
 * Tests the mixer on its own, without a device or voices. A group's level is its exposed parameter
 * plus an offset from the current snapshot, both in decibels, and becomes a gain only at the end.
 * Snapshot changes either apply at once or advance with Update, so tests of timed ones count
 * frames. Refused input, such as an unknown name or a level that is not a number, must leave the
 * earlier state as it was and log a warning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using Engine::AudioGroup;
using Engine::AudioMixer;
using Engine::MixerSnapshot;

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        const char* name;
        float dB;
        float gain;
    };
    // Gain is 10^(dB/20), but from -80 dB downwards it is cut to exactly 0. At -79 dB the formula
    // still holds and gives about 0.000112.
    const Case cases[] = {
        {"unity", 0.0f, 1.0f},
        {"minus six is about half", -6.0f, 0.501187f},
        {"minus twenty is a tenth", -20.0f, 0.1f},
        {"plus twenty is ten", 20.0f, 10.0f},
        {"just above silent is not silent", -79.0f, 1.122018e-4f},
        {"minus eighty is silent", -80.0f, 0.0f},
        {"below minus eighty is silent", -120.0f, 0.0f},
        {"not a number is silent", std::nanf(""), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, a ten-thousandth of the expected gain, since the gains span
        // several orders of magnitude. The small constant keeps it above zero for the silent rows.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, c.gain * 1e-4f + 1e-9f);
    }
}

TEST(AudioMixer, GainToDecibels) {
    struct Case {
        const char* name;
        float gain;
        float dB;
    };
    // Zero and negative gains have no logarithm, so they map to the floor. A gain of 0.000001
    // would be -120 dB and is raised to the same -80 dB.
    const Case cases[] = {
        {"unity", 1.0f, 0.0f},
        {"a tenth", 0.1f, -20.0f},
        {"zero is the silent level", 0.0f, -80.0f},
        {"negative is the silent level", -1.0f, -80.0f},
        {"tiny is clamped to silent", 1e-6f, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(AudioMixer::GainToDecibels(c.gain), c.dB, 1e-3f);
    }
}

TEST(AudioMixer, ExposedParametersDriveTheirGroups) {
    struct Case {
        const char* name;
        AudioGroup group;
    };
    const Case cases[] = {
        {"SoundFXVolume", AudioGroup::SFX},
        {"MusicChannelVolume", AudioGroup::Music},
        {"SnowLoopVolume", AudioGroup::SnowLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mixer for each case keeps a level set for one group from hiding a wrong one in
        // the next.
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat(c.name, -20.0f));
        float dB = 0.0f;
        ASSERT_TRUE(mixer.GetFloat(c.name, dB));
        EXPECT_FLOAT_EQ(dB, -20.0f);
        EXPECT_NEAR(mixer.GroupGain(c.group), 0.1f, 1e-5f);
        ASSERT_TRUE(mixer.SetFloat(c.name, -80.0f));
        EXPECT_EQ(mixer.GroupGain(c.group), 0.0f);
        // The other groups keep their level.
        for (AudioGroup other : {AudioGroup::SFX, AudioGroup::Music, AudioGroup::SnowLoop}) {
            // These groups stay at their designed levels, so the check asks only that they are
            // audible and not for an exact gain.
            if (other != c.group) {
                EXPECT_GT(mixer.GroupGain(other), 0.0f);
            }
        }
    }
}

TEST(AudioMixer, LevelsAreClampedToTheParameterRange) {
    struct Case {
        const char* name;
        float set;
        float readBack;
    };
    // The range runs from -80 to 20 dB. Values outside it are accepted and clamped, so SetFloat
    // still returns true for -200.
    const Case cases[] = {
        {"far below silent reads back silent", -200.0f, -80.0f},
        {"far above reads back the ceiling", 60.0f, 20.0f},
        {"inside the range is kept", -33.5f, -33.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat("SoundFXVolume", c.set));
        float dB = 0.0f;
        ASSERT_TRUE(mixer.GetFloat("SoundFXVolume", dB));
        EXPECT_FLOAT_EQ(dB, c.readBack);
    }
}

TEST(AudioMixer, UnknownParameterIsRefusedAndLogged) {
    Engine::LogCapture capture;
    AudioMixer mixer;
    const float before = mixer.GroupGain(AudioGroup::SFX);
    // Names must match exactly, including case and trailing spaces. The master group has no
    // exposed parameter, so its name is refused too.
    for (const char* name : {"", "soundfxvolume", "SFXVolume", "MasterVolume", "SoundFXVolume "}) {
        SCOPED_TRACE(name);
        // A value that no level can have, so any write by a failed GetFloat would show.
        float dB = 123.0f;
        EXPECT_FALSE(mixer.SetFloat(name, -10.0f));
        EXPECT_FALSE(mixer.GetFloat(name, dB));
        EXPECT_EQ(dB, 123.0f) << "an unknown name leaves the output alone";
        EXPECT_FALSE(mixer.ClearFloat(name));
    }
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioMixer: unknown parameter MasterVolume"));
    EXPECT_EQ(mixer.GroupGain(AudioGroup::SFX), before);
}

TEST(AudioMixer, NotANumberLevelIsRefused) {
    Engine::LogCapture capture;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("MusicChannelVolume", -3.0f));
    // Not-a-number compares false with both ends of the range, so clamping would let it through.
    // It has to be refused, leaving the earlier -3 dB in place.
    EXPECT_FALSE(mixer.SetFloat("MusicChannelVolume", std::nanf("")));
    float dB = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicChannelVolume", dB));
    EXPECT_FLOAT_EQ(dB, -3.0f);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioMixer: level is not a number for MusicChannelVolume"));
}

TEST(AudioMixer, ClearFloatRestoresTheDesignedLevel) {
    AudioMixer mixer;
    float designed = 0.0f;
    // The designed level is read from the mixer before it is changed, so the test keeps working
    // when that level is retuned.
    ASSERT_TRUE(mixer.GetFloat("SnowLoopVolume", designed));
    ASSERT_TRUE(mixer.SetFloat("SnowLoopVolume", -80.0f));
    ASSERT_TRUE(mixer.ClearFloat("SnowLoopVolume"));
    float dB = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("SnowLoopVolume", dB));
    EXPECT_FLOAT_EQ(dB, designed);
    EXPECT_GT(mixer.GroupGain(AudioGroup::SnowLoop), 0.0f);
}

TEST(AudioMixer, StartsUnpausedWithAudibleDesignedLevels) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.CurrentSnapshot(), MixerSnapshot::Unpaused);
    EXPECT_STREQ(mixer.CurrentSnapshotName(), "Unpaused");
    for (const char* name : {"SoundFXVolume", "MusicChannelVolume", "SnowLoopVolume"}) {
        SCOPED_TRACE(name);
        // Lies below the silent level, so the check fails if GetFloat returns true without
        // writing.
        float dB = -999.0f;
        ASSERT_TRUE(mixer.GetFloat(name, dB));
        EXPECT_GT(dB, AudioMixer::SILENT_DB);
        EXPECT_LE(dB, 0.0f);
    }
}

// Pausing: effects stay, music ducks, the snow loop goes silent.
class PausedAtOnce : public ::testing::Test {
protected:
    void SetUp() override {
        // With the parameters at 0 dB, a group's decibels are the snapshot's offset alone: 0 for
        // effects, -12 for music and -80 for snow.
        ASSERT_TRUE(mixer.SetFloat("SoundFXVolume", 0.0f));
        ASSERT_TRUE(mixer.SetFloat("MusicChannelVolume", 0.0f));
        ASSERT_TRUE(mixer.SetFloat("SnowLoopVolume", 0.0f));
        ASSERT_TRUE(mixer.TransitionToSnapshot("Paused", 0.0f));
    }
    AudioMixer mixer;
};

TEST_F(PausedAtOnce, AppliesWithoutAnUpdate) {
    EXPECT_EQ(mixer.CurrentSnapshot(), MixerSnapshot::Paused);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(mixer.GroupGain(AudioGroup::SFX), 1.0f);
    EXPECT_LT(mixer.GroupGain(AudioGroup::Music), 0.5f);
    EXPECT_GT(mixer.GroupGain(AudioGroup::Music), 0.0f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::SnowLoop), 0.0f);
}

TEST_F(PausedAtOnce, ParametersStillMoveUnderTheSnapshot) {
    ASSERT_TRUE(mixer.SetFloat("MusicChannelVolume", -10.0f));
    // The parameter and the snapshot offset add up: -10 and -12 make -22 dB.
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), -10.0f - 12.0f);
    float dB = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicChannelVolume", dB));
    EXPECT_FLOAT_EQ(dB, -10.0f) << "the parameter reads its own level, not the ducked one";
}

TEST_F(PausedAtOnce, UnpausingOverTimePassesHalfwayInDecibels) {
    const float pausedDb = mixer.GroupDecibels(AudioGroup::Music);
    mixer.TransitionToSnapshot(MixerSnapshot::Unpaused, 1.0f);
    // The target counts as current from the moment the transition begins, while the levels have
    // yet to move.
    EXPECT_EQ(mixer.CurrentSnapshot(), MixerSnapshot::Unpaused);
    EXPECT_TRUE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::Music), pausedDb) << "nothing moves before the first update";

    // 30 frames cover half of the second, so music goes from -12 to -6 dB and snow from -80 to -40
    // dB.
    for (int frame = 0; frame < 30; ++frame) mixer.Update(1.0f / 60.0f);
    EXPECT_NEAR(mixer.GroupDecibels(AudioGroup::Music), pausedDb * 0.5f, 0.05f);
    EXPECT_NEAR(mixer.GroupDecibels(AudioGroup::SnowLoop), -40.0f, 0.2f);
    // Shows that the blend runs in decibels: -6 dB is a gain of about 0.5, whereas averaging the
    // gains 0.25 and 1 would give about 0.63.
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), AudioMixer::DecibelsToGain(pausedDb * 0.5f), 1e-3f);

    // One frame more than the second needs, so rounding in the steps cannot leave the transition
    // unfinished.
    for (int frame = 0; frame < 31; ++frame) mixer.Update(1.0f / 60.0f);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(mixer.GroupGain(AudioGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(AudioGroup::SnowLoop), 1.0f);
}

TEST_F(PausedAtOnce, ATransitionInterruptedContinuesFromWhereItWas) {
    mixer.TransitionToSnapshot(MixerSnapshot::Unpaused, 1.0f);
    // Half of the way from -80 to 0 dB leaves snow near -40 dB.
    mixer.Update(0.5f);
    const float midway = mixer.GroupDecibels(AudioGroup::SnowLoop);
    mixer.TransitionToSnapshot(MixerSnapshot::Paused, 1.0f);
    // An update of zero length must not move the level, which shows that the new transition starts
    // at -40 dB and not at the 0 dB of the snapshot it interrupts.
    mixer.Update(0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels(AudioGroup::SnowLoop), midway);
    mixer.Update(0.5f);
    // Halfway from -40 to -80 dB is -60 dB.
    EXPECT_NEAR(mixer.GroupDecibels(AudioGroup::SnowLoop), (midway - 80.0f) * 0.5f, 0.01f);
}

TEST_F(PausedAtOnce, UnknownSnapshotChangesNothing) {
    Engine::LogCapture capture;
    // Snapshot names are case-sensitive as well. A refused one must not disturb the paused state
    // set up by the fixture.
    EXPECT_FALSE(mixer.TransitionToSnapshot("paused", 0.0f));
    EXPECT_FALSE(mixer.TransitionToSnapshot("Snapshot", 0.0f));
    EXPECT_EQ(mixer.CurrentSnapshot(), MixerSnapshot::Paused);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::SnowLoop), 0.0f);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioMixer: unknown snapshot Snapshot"));
}
