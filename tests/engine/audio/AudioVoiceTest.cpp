/*
 * Tests the voice object that keeps a clip and its playback settings and starts them on an audio
 * device, either the one passed to it or the process-wide current one. Play hands the settings to
 * the device and keeps the resulting handle, through which later volume changes, queries and stops
 * go. A voice has at most one sound playing and silences it when destroyed. The headless backend's
 * records show which starts and stops really happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioGroup;
using Engine::AudioVoice;
using Engine::PlayRecord;

// The process-wide device is set, as the application does at start-up.
class CurrentHeadlessDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Init());
        AudioDevice::SetCurrent(&device);
    }
    // Runs before the device member is destroyed and leaves no current device behind, which a
    // later test asserts.
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }
    const std::vector<PlayRecord>& Records() { return device.Headless()->Records(); }

    AudioDevice device{nullptr};
    // 300 samples at 1000 Hz last 0.3 s, the length that the timings below rely on.
    std::shared_ptr<const AudioClip> chime =
        AudioClip::FromFloat("chime", 1000, 1, std::vector<float>(300, 0.2f));
};

TEST_F(CurrentHeadlessDevice, PlayingAgainCutsOffTheSoundStillPlaying) {
    AudioVoice voice;
    voice.SetClip(chime);
    voice.Play();
    device.Update(0.1f);
    // Only 0.1 s of the 0.3 s clip has played, so the first sound must be stopped before the
    // second starts.
    voice.Play();
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[0].kind, PlayRecord::Kind::Start);
    EXPECT_EQ(Records()[1].kind, PlayRecord::Kind::Stop);
    EXPECT_EQ(Records()[2].kind, PlayRecord::Kind::Start);
    EXPECT_EQ(device.Headless()->PlayingVoiceCount(), 1);
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(CurrentHeadlessDevice, SettingsReachTheVoice) {
    AudioVoice voice;
    voice.SetClip(chime);
    voice.SetGroup(AudioGroup::Music);
    voice.SetLoop(true);
    voice.SetPitch(2.0f);
    voice.SetVolume(0.5f);
    // Puts the music group at 0 dB so that the recorded gain equals the voice's volume.
    ASSERT_TRUE(device.Mixer().SetFloat("MusicChannelVolume", 0.0f));
    voice.Play();
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].group, "Music");
    EXPECT_TRUE(Records()[0].bLoop);
    EXPECT_FLOAT_EQ(Records()[0].gain, 0.5f);

    device.Update(0.1f);
    const auto position = device.Headless()->VoicePositionSeconds(device.BackendId(voice.Handle()));
    ASSERT_TRUE(position.has_value());
    EXPECT_NEAR(*position, 0.2, 1e-6) << "pitch 2 runs through the clip twice as fast";

    voice.SetVolume(0.25f);
    // No Update comes in between, so a volume set during playback must reach the backend at once.
    EXPECT_FLOAT_EQ(*device.Headless()->VoiceGain(device.BackendId(voice.Handle())), 0.25f);
    // A second at double pitch is far longer than the clip, so the voice can still be playing only
    // because it loops.
    device.Update(1.0f);
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(CurrentHeadlessDevice, OneShotVoiceReportsItsEnd) {
    AudioVoice voice;
    voice.SetClip(chime);
    voice.Play();
    // Just short of the 0.3 s clip; the next step brings the total to 0.31 s, past its end.
    device.Update(0.29f);
    EXPECT_TRUE(voice.IsPlaying());
    device.Update(0.02f);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Stop();
    EXPECT_EQ(Records().size(), 1u) << "stopping a finished sound records nothing";
}

TEST_F(CurrentHeadlessDevice, DestroyedVoiceFallsSilent) {
    {
        AudioVoice voice;
        voice.SetClip(chime);
        voice.SetLoop(true);
        voice.Play();
        // The move hands over the playing sound and leaves the source with none. Both objects die
        // at the end of the block, yet only one stop may be recorded.
        AudioVoice moved = std::move(voice);
        EXPECT_TRUE(moved.IsPlaying());
        EXPECT_FALSE(voice.IsPlaying());
    }
    EXPECT_EQ(device.Headless()->PlayingVoiceCount(), 0);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1].kind, PlayRecord::Kind::Stop);
}

TEST_F(CurrentHeadlessDevice, VoiceWithoutClipOrDeviceStaysSilent) {
    Engine::LogCapture capture;
    AudioVoice empty;
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioDevice: no clip to play"));

    AudioDevice::SetCurrent(nullptr);
    AudioVoice orphan;
    // The clip is valid here, so the missing device is the only reason for Play to warn and start
    // nothing.
    orphan.SetClip(chime);
    orphan.Play();
    EXPECT_FALSE(orphan.IsPlaying());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioVoice: no audio device"));
    EXPECT_TRUE(Records().empty());
}

TEST(AudioVoiceOwnDevice, PlaysOnTheDeviceItWasGiven) {
    AudioDevice mine(nullptr);
    ASSERT_TRUE(mine.Init());
    // With no current device, the sound can only have gone to the device passed to the
    // constructor. That device is declared before the voice and so outlives it.
    ASSERT_EQ(AudioDevice::Current(), nullptr);
    AudioVoice voice(&mine);
    voice.SetClip(AudioClip::FromFloat("own", 1000, 1, std::vector<float>(100, 0.1f)));
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    ASSERT_EQ(mine.Headless()->Records().size(), 1u);
    EXPECT_EQ(mine.Headless()->Records()[0].clipName, "own");
}
