/*
 * Drives the audio device on a headless backend, which records starts and stops and lets gains and
 * positions be read back. A sound is started through the device, time moves only when a test calls
 * Update, and the device translates its voice handle into the backend's id for lookups. The tests
 * cover how gain is composed from the mix, when handles go stale, what gives way when the voice
 * pool is full, and the silent fallback when a backend does not open. Most tests share a fixture
 * that must bring the device up and flatten the mix first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioGroup;
using Engine::HeadlessAudioBackend;
using Engine::PlayRecord;
using Engine::VoiceHandle;

namespace {

// Frame counts in the tests are turned into seconds with this step: 30 frames are half a second.
constexpr float FRAME = 1.0f / 60.0f;

// At 1000 Hz mono one sample lasts a millisecond, so 0.2 s becomes 200 samples.
std::shared_ptr<const AudioClip> ClipOf(const char* name, double seconds) {
    return AudioClip::FromFloat(name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

} // namespace

// A device on the headless backend with every exposed level at 0 dB, so a
// voice's gain is its own volume until a test changes the mix.
class HeadlessDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Init());
        ASSERT_NE(device.Headless(), nullptr);
        // The mixer starts at its own designed levels, so these must be set before a test can
        // expect a gain equal to the volume.
        for (const char* name : {"SoundFXVolume", "MusicChannelVolume", "SnowLoopVolume"}) {
            ASSERT_TRUE(device.Mixer().SetFloat(name, 0.0f));
        }
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) device.Update(FRAME);
    }
    // A handle without a live voice gives -1, which cannot be confused with a silent voice at 0.
    float GainOf(VoiceHandle h) { return device.Headless()->VoiceGain(device.BackendId(h)).value_or(-1.0f); }
    const std::vector<PlayRecord>& Records() { return device.Headless()->Records(); }

    AudioDevice device{std::make_unique<HeadlessAudioBackend>()};
    std::shared_ptr<const AudioClip> tick = ClipOf("tick", 0.2);
    std::shared_ptr<const AudioClip> bed = ClipOf("bed", 1.0);
};

TEST_F(HeadlessDevice, StartGainIsGroupTimesSnapshotTimesVolume) {
    struct Case {
        const char* name;
        const char* parameter;
        float dB;
        AudioGroup group;
        bool bPaused;
        float volume;
        float expectedGain;
    };
    // Gains multiply: -20 dB is 0.1, and half volume makes it 0.05. Pausing takes 12 dB off music,
    // and 10^(-12/20) is about 0.251189. The Master row shows that the effects level does not
    // apply outside its own group.
    const Case cases[] = {
        {"effects at -20 dB, half volume", "SoundFXVolume", -20.0f, AudioGroup::SFX, false, 0.5f, 0.05f},
        {"paused leaves effects whole", "SoundFXVolume", -20.0f, AudioGroup::SFX, true, 1.0f, 0.1f},
        {"muted music", "MusicChannelVolume", -80.0f, AudioGroup::Music, false, 1.0f, 0.0f},
        {"paused music ducks 12 dB", "MusicChannelVolume", 0.0f, AudioGroup::Music, true, 1.0f, 0.251189f},
        {"paused snow loop is silent", "SnowLoopVolume", 0.0f, AudioGroup::SnowLoop, true, 1.0f, 0.0f},
        {"master ignores the group levels", "SoundFXVolume", -80.0f, AudioGroup::Master, false, 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the start of this case as the only record, so index 0 below is the right one.
        device.Headless()->ClearRecords();
        ASSERT_TRUE(device.Mixer().SetFloat(c.parameter, c.dB));
        // A zero duration applies the snapshot at once, so the sound starts with the finished mix
        // and no Update is needed.
        device.Mixer().TransitionToSnapshot(c.bPaused ? Engine::MixerSnapshot::Paused : Engine::MixerSnapshot::Unpaused, 0.0f);
        device.PlayOneShot(tick, c.group, c.volume);
        ASSERT_EQ(Records().size(), 1u);
        EXPECT_NEAR(Records()[0].gain, c.expectedGain, 1e-5f);
        EXPECT_EQ(Records()[0].group, Engine::AudioGroupName(c.group));
        // The voice and the changed level must not carry over into the next case. The snapshot
        // needs no reset because each case sets its own.
        device.StopAll();
        ASSERT_TRUE(device.Mixer().SetFloat(c.parameter, 0.0f));
    }
}

TEST_F(HeadlessDevice, MixChangesReachPlayingVoicesOnUpdate) {
    const VoiceHandle music = device.StartVoice(bed, AudioGroup::Music, 1.0f, true);
    const VoiceHandle snow = device.StartVoice(bed, AudioGroup::SnowLoop, 0.5f, true);
    // Both voices are already playing, so the new level can reach the music only through the
    // Update that follows. Snow stays at its volume of 0.5.
    ASSERT_TRUE(device.Mixer().SetFloat("MusicChannelVolume", -20.0f));
    device.Update(FRAME);
    EXPECT_NEAR(GainOf(music), 0.1f, 1e-5f);
    EXPECT_NEAR(GainOf(snow), 0.5f, 1e-5f);

    device.Mixer().TransitionToSnapshot("Paused", 1.0f);
    // 30 frames are half of the one-second transition. Snow is at -40 dB, a factor of 0.01 on its
    // volume of 0.5. Music is at half of its 12 dB duck, and -6 dB is about 0.501187 on top of the
    // 0.1 already set.
    RunFrames(30);
    EXPECT_NEAR(GainOf(snow), 0.5f * 0.01f, 1e-4f) << "halfway to -80 dB is -40 dB";
    EXPECT_NEAR(GainOf(music), 0.1f * 0.501187f, 1e-4f);
    // 61 frames in total, one more than a second needs, so rounding in the summed steps cannot
    // leave the transition just short of its end.
    RunFrames(31);
    EXPECT_EQ(GainOf(snow), 0.0f);
    EXPECT_TRUE(device.IsPlaying(snow)) << "a silenced loop keeps its place";
}

TEST_F(HeadlessDevice, SetVolumeIsHeardAtOnce) {
    ASSERT_TRUE(device.Mixer().SetFloat("SoundFXVolume", -6.0f));
    const VoiceHandle h = device.StartVoice(bed, AudioGroup::SFX, 1.0f, true);
    // No Update runs between this call and the check, so SetVolume itself has to pass the new gain
    // to the backend, with the group's -6 dB still applied.
    EXPECT_TRUE(device.SetVolume(h, 0.25f));
    EXPECT_NEAR(GainOf(h), 0.25f * 0.501187f, 1e-5f);
    EXPECT_TRUE(device.SetVolume(h, -3.0f));
    EXPECT_EQ(GainOf(h), 0.0f) << "negative volume is silence, not phase inversion";
}

TEST_F(HeadlessDevice, OneShotEndsAndItsHandleGoesStale) {
    const VoiceHandle shot = device.StartVoice(tick, AudioGroup::SFX, 1.0f, false);
    ASSERT_FALSE(shot.IsNull());
    RunFrames(11);  // 0.183 s of a 0.2 s clip
    EXPECT_TRUE(device.IsPlaying(shot));
    // 13 frames are about 0.217 s, past the end of the 0.2 s clip.
    RunFrames(2);
    EXPECT_FALSE(device.IsPlaying(shot));
    EXPECT_FALSE(device.SetVolume(shot, 0.5f));
    // An id of 0 means that the handle leads to no backend voice.
    EXPECT_EQ(device.BackendId(shot), 0u);

    // The freed slot is taken by the next sound; the old handle must not reach it.
    const VoiceHandle next = device.StartVoice(bed, AudioGroup::Music, 1.0f, true);
    // The slot index is the same but the handles differ, so the generation is what tells the old
    // sound from the new one.
    EXPECT_EQ(next.index1, shot.index1);
    EXPECT_NE(next, shot);
    device.Stop(shot);
    EXPECT_FALSE(device.SetVolume(shot, 0.0f));
    EXPECT_TRUE(device.IsPlaying(next));
    // The last record is still the start of the new sound, so stopping the stale handle reached
    // nothing.
    EXPECT_EQ(Records().back().kind, PlayRecord::Kind::Start);
}

TEST_F(HeadlessDevice, StoppedHandleGoesStaleAndStopsOnce) {
    const VoiceHandle loop = device.StartVoice(bed, AudioGroup::SnowLoop, 1.0f, true);
    device.Stop(loop);
    // The handle is stale after the first Stop, so the second adds no record: one start and one
    // stop remain.
    device.Stop(loop);
    EXPECT_FALSE(device.IsPlaying(loop));
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1].kind, PlayRecord::Kind::Stop);
    EXPECT_EQ(Records()[1].clipName, "bed");
}

TEST_F(HeadlessDevice, NullAndForgedHandlesAreHarmless) {
    const VoiceHandle live = device.StartVoice(bed, AudioGroup::Music, 1.0f, true);
    // In order: the null handle, the live slot with the wrong generation, an index just past the
    // pool, and the largest values both fields can hold.
    const VoiceHandle handles[] = {VoiceHandle{}, VoiceHandle{live.index1, static_cast<std::uint16_t>(live.generation + 1)},
                                   VoiceHandle{AudioDevice::MAX_VOICES + 1, 1}, VoiceHandle{0xFFFF, 0xFFFF}};
    for (const VoiceHandle& h : handles) {
        SCOPED_TRACE(h.index1);
        EXPECT_FALSE(device.IsPlaying(h));
        EXPECT_FALSE(device.SetVolume(h, 0.0f));
        device.Stop(h);
    }
    EXPECT_TRUE(device.IsPlaying(live));
    EXPECT_NEAR(GainOf(live), 1.0f, 1e-6f);
}

TEST_F(HeadlessDevice, NullClipPlaysNothing) {
    Engine::LogCapture capture;
    // Both ways of starting a sound must refuse a null clip before the backend sees it, and each
    // logs the warning once.
    EXPECT_TRUE(device.StartVoice(nullptr, AudioGroup::SFX, 1.0f, false).IsNull());
    device.PlayOneShot(nullptr, AudioGroup::SFX);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(capture.CountContaining("AudioDevice: no clip to play"), 2);
}

TEST_F(HeadlessDevice, FullPoolReplacesTheOldestOneShot) {
    std::vector<VoiceHandle> shots;
    for (int i = 0; i < AudioDevice::MAX_VOICES; ++i) {
        // Only the first shot uses the other clip, so the name in the stop record shows that the
        // oldest voice was the one replaced.
        shots.push_back(device.StartVoice(i == 0 ? tick : bed, AudioGroup::SFX, 1.0f, false));
        ASSERT_FALSE(shots.back().IsNull());
    }
    const VoiceHandle extra = device.StartVoice(tick, AudioGroup::SFX, 1.0f, false);
    ASSERT_FALSE(extra.IsNull());
    EXPECT_FALSE(device.IsPlaying(shots[0]));
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_TRUE(device.IsPlaying(shots[i]));
    // The replaced voice is stopped before the new one starts, which puts its stop second from the
    // end.
    EXPECT_EQ(Records()[Records().size() - 2].kind, PlayRecord::Kind::Stop);
    EXPECT_EQ(Records()[Records().size() - 2].clipName, "tick");
}

TEST_F(HeadlessDevice, PoolOfLoopsDropsTheNewSound) {
    Engine::LogCapture capture;
    for (int i = 0; i < AudioDevice::MAX_VOICES; ++i) {
        ASSERT_FALSE(device.StartVoice(bed, AudioGroup::Music, 1.0f, true).IsNull());
    }
    // Loops are not replaced to make room, so the new sound gets a null handle and the pool stays
    // full.
    EXPECT_TRUE(device.StartVoice(tick, AudioGroup::SFX, 1.0f, false).IsNull());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioDevice: every voice holds a loop, sound dropped: tick"));
    EXPECT_EQ(device.Headless()->PlayingVoiceCount(), AudioDevice::MAX_VOICES);
}

TEST_F(HeadlessDevice, ShutdownStopsEverythingThatPlays) {
    device.StartVoice(bed, AudioGroup::Music, 1.0f, true);
    device.StartVoice(tick, AudioGroup::SFX, 1.0f, false);
    RunFrames(30);  // the one-shot has ended by now
    device.Shutdown();
    int stops = 0;
    // The comparison adds 0 or 1. Only the loop was still playing at shutdown; the shot that ran
    // out by itself left no stop record.
    for (const PlayRecord& r : Records()) stops += r.kind == PlayRecord::Kind::Stop;
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(device.Headless()->PlayingVoiceCount(), 0);
}

namespace {
// Stands for a machine whose sound device refuses to open.
class UnopenableBackend : public HeadlessAudioBackend {
public:
    // The rest is inherited from the headless backend, so only the type tells this object from the
    // one that replaces it.
    bool Init() override { return false; }
};
} // namespace

TEST(AudioDeviceStart, BackendThatWillNotOpenFallsBackToSilence) {
    Engine::LogCapture capture;
    AudioDevice device(std::make_unique<UnopenableBackend>());
    // Init reports the failure, yet the device must remain usable: it swaps in a headless backend,
    // and voices still start and count as playing.
    EXPECT_FALSE(device.Init());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioDevice: sound device did not open, playing silently"));
    ASSERT_NE(device.Headless(), nullptr);
    EXPECT_EQ(dynamic_cast<UnopenableBackend*>(&device.Backend()), nullptr);
    const VoiceHandle h = device.StartVoice(ClipOf("still counted", 1.0), AudioGroup::SFX, 1.0f, false);
    EXPECT_TRUE(device.IsPlaying(h));
    ASSERT_EQ(device.Headless()->Records().size(), 1u);
}

TEST(AudioDeviceStart, CurrentIsClearedWhenItsDeviceDies) {
    // The current device is shared by the whole process, so this also requires that earlier tests
    // left it cleared.
    ASSERT_EQ(AudioDevice::Current(), nullptr);
    {
        AudioDevice device(nullptr);
        ASSERT_NE(device.Headless(), nullptr) << "no backend means headless";
        AudioDevice::SetCurrent(&device);
        EXPECT_EQ(AudioDevice::Current(), &device);
    }
    // Nobody called SetCurrent with null. The device's destruction has to clear the pointer, or it
    // would dangle.
    EXPECT_EQ(AudioDevice::Current(), nullptr);
}
