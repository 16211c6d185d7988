#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioGroup;
using Engine::BackendVoiceId;
using Engine::SdlMixerAudioBackend;
using Engine::VoiceParams;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int16_t LEVEL = 16000;  // the test clips' constant sample value

// A constant level, so the mixed output's peak is LEVEL times the voice's gain.
std::shared_ptr<const AudioClip> LevelClip(const char* name, double seconds, int rate = 44100) {
    return AudioClip::FromInt16(name, rate, 1,
                                std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), LEVEL));
}

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) mOld = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (mOld) setenv("SDL_AUDIODRIVER", mOld->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> mOld;  // nullopt: was not set
};

// Largest absolute sample the mixer put out since the last reset (SDL's audio thread writes it).
std::atomic<int> sPeak{0};
void MeasurePeak(void*, Uint8* stream, int bytes) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = sPeak.load();
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    sPeak.store(peak);
}

} // namespace

// The mixer opened on SDL's dummy driver: it mixes and ends channels in real
// time without a sound card.
class DummySoundDevice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.Init()) << SDL_GetError(); }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        backend.Shutdown();
    }

    // Updates the backend every few milliseconds of real time until done() or the deadline.
    template <class F>
    double UpdateUntil(F done, double deadlineSeconds) {
        const auto start = Clock::now();
        auto last = start;
        for (;;) {
            const auto now = Clock::now();
            backend.Update(std::chrono::duration<double>(now - last).count());
            last = now;
            const double elapsed = std::chrono::duration<double>(now - start).count();
            if (done() || elapsed > deadlineSeconds) return elapsed;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The mixed output's peak over a stretch of real time, after letting buffers mixed before now drain.
    int PeakOver(std::chrono::milliseconds span) {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        sPeak.store(0);
        std::this_thread::sleep_for(span);
        return sPeak.load();
    }

    ScopedAudioDriver driver{"dummy"};
    SdlMixerAudioBackend backend;
};

TEST_F(DummySoundDevice, OpensStereoAtTheAskedRate) {
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_EQ(backend.DeviceSampleRate(), 44100);
    EXPECT_EQ(backend.DeviceChannels(), 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), SdlMixerAudioBackend::CHANNEL_COUNT);
}

TEST_F(DummySoundDevice, OneShotEndsAfterItsLength) {
    // An 11025 Hz clip also proves the conversion keeps the length in seconds.
    auto clip = LevelClip("shot", 0.5, 11025);
    const BackendVoiceId id = backend.StartVoice(*clip, VoiceParams{});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(backend.IsVoicePlaying(id));
    const double elapsed = UpdateUntil([&] { return !backend.IsVoicePlaying(id); }, 5.0);
    EXPECT_FALSE(backend.IsVoicePlaying(id));
    // SDL mixes a few 23 ms buffers ahead of what is heard, so the end is seen up
    // to ~0.1 s early; the upper bound is loose for a busy machine.
    EXPECT_GE(elapsed, 0.4);
    EXPECT_LE(elapsed, 2.0);
    EXPECT_EQ(backend.BusyChannelCount(), 0);
}

TEST_F(DummySoundDevice, LoopPlaysOnUntilStopped) {
    Mix_SetPostMix(&MeasurePeak, nullptr);
    auto clip = LevelClip("loop", 0.05);
    VoiceParams params;
    params.bLoop = true;
    const BackendVoiceId id = backend.StartVoice(*clip, params);
    ASSERT_NE(id, 0u);
    // Ten times the clip's length.
    UpdateUntil([] { return false; }, 0.5);
    EXPECT_TRUE(backend.IsVoicePlaying(id));
    EXPECT_GT(PeakOver(std::chrono::milliseconds(60)), LEVEL / 2);

    backend.StopVoice(id);
    EXPECT_FALSE(backend.IsVoicePlaying(id));
    EXPECT_EQ(backend.BusyChannelCount(), 0);  // not music: no fade-out
    EXPECT_EQ(PeakOver(std::chrono::milliseconds(60)), 0);
}

TEST_F(DummySoundDevice, GainScalesWhatIsHeard) {
    Mix_SetPostMix(&MeasurePeak, nullptr);
    auto clip = LevelClip("level", 0.1);
    VoiceParams params;
    params.bLoop = true;
    const BackendVoiceId id = backend.StartVoice(*clip, params);
    ASSERT_NE(id, 0u);

    struct Case {
        const char* name;
        float gain;
        float expectedMixerGain;  // SDL_mixer holds 0..128 steps
    };
    const Case cases[] = {
        {"full", 1.0f, 1.0f},
        {"half", 0.5f, 0.5f},
        {"quarter", 0.25f, 0.25f},
        {"above one is clipped", 3.0f, 1.0f},
        {"silent", 0.0f, 0.0f},
        {"negative is silent", -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.SetVoiceGain(id, c.gain);
        ASSERT_TRUE(backend.VoiceMixerGain(id).has_value());
        EXPECT_NEAR(*backend.VoiceMixerGain(id), c.expectedMixerGain, 1.0f / 128);
        const int peak = PeakOver(std::chrono::milliseconds(60));
        EXPECT_NEAR(peak, LEVEL * c.expectedMixerGain, LEVEL * 0.02f + 2);
    }
}

TEST_F(DummySoundDevice, StoppedMusicCrossFadesIntoTheNext) {
    auto first = LevelClip("menu music", 1.0);
    auto second = LevelClip("game music", 1.0);
    VoiceParams music;
    music.bLoop = true;
    music.group = AudioGroup::Music;
    music.gain = 0.8f;

    const BackendVoiceId a = backend.StartVoice(*first, music);
    ASSERT_NE(a, 0u);
    EXPECT_NEAR(*backend.VoiceMixerGain(a), 0.8f, 1.0f / 128);  // nothing to fade from: full at once
    backend.StopVoice(a);
    EXPECT_FALSE(backend.IsVoicePlaying(a));
    EXPECT_EQ(backend.BusyChannelCount(), 1);  // still sounding, fading out

    const BackendVoiceId b = backend.StartVoice(*second, music);
    ASSERT_NE(b, 0u);
    EXPECT_NEAR(*backend.VoiceMixerGain(b), 0.0f, 1.0f / 128);
    backend.Update(SdlMixerAudioBackend::MUSIC_CROSS_FADE_SECONDS / 2);
    EXPECT_NEAR(*backend.VoiceMixerGain(b), 0.4f, 1.0f / 128);
    EXPECT_EQ(backend.BusyChannelCount(), 2);
    backend.Update(SdlMixerAudioBackend::MUSIC_CROSS_FADE_SECONDS / 2 + 0.01f);
    EXPECT_NEAR(*backend.VoiceMixerGain(b), 0.8f, 1.0f / 128);
    EXPECT_EQ(backend.BusyChannelCount(), 1);  // the old bed reached silence and was halted
    EXPECT_TRUE(backend.IsVoicePlaying(b));
}

TEST_F(DummySoundDevice, ClipIsConvertedOncePerPitch) {
    auto clip = LevelClip("click", 0.05);
    VoiceParams params;
    EXPECT_NE(backend.StartVoice(*clip, params), 0u);
    EXPECT_NE(backend.StartVoice(*clip, params), 0u);
    EXPECT_EQ(backend.CachedClipCount(), 1);
    params.pitch = 2.0f;
    EXPECT_NE(backend.StartVoice(*clip, params), 0u);
    EXPECT_EQ(backend.CachedClipCount(), 2);
    backend.Shutdown();
    EXPECT_EQ(backend.CachedClipCount(), 0);
}

// A rising streak or a random pitch per coin plays a sound at ever new pitches:
// the converted copies stay a small, fixed set.
TEST_F(DummySoundDevice, EverChangingPitchesKeepABoundedSetOfCopies) {
    auto clip = LevelClip("coin", 0.02);
    VoiceParams params;
    for (int i = 0; i < 2000; ++i) {
        params.pitch = 0.9f + 0.2f * static_cast<float>(i) / 2000.0f; // 2000 distinct floats
        backend.StartVoice(*clip, params);
    }
    // 0.9 .. 1.1 spans about a quarter of an octave: a dozen quarter-semitone steps.
    EXPECT_LE(backend.CachedClipCount(), 16);
    EXPECT_GE(backend.CachedClipCount(), 8);
}

TEST(PitchQuantising, RoundsToQuarterSemitonesInsideTheRange) {
    struct Case { const char* name; float pitch; float expected; };
    const Case cases[] = {
        {"unchanged", 1.0f, 1.0f},
        {"an octave up", 2.0f, 2.0f},
        {"a hair off one", 1.001f, 1.0f},
        {"below the range", 0.01f, SdlMixerAudioBackend::MIN_PITCH},
        {"above the range", 100.0f, SdlMixerAudioBackend::MAX_PITCH},
        {"not a number", std::nanf(""), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SdlMixerAudioBackend::QuantisePitch(c.pitch), c.expected, 1e-5f);
    }
    // Within a quarter semitone of what was asked.
    EXPECT_NEAR(std::log2(SdlMixerAudioBackend::QuantisePitch(1.234f) / 1.234f) * 48.0, 0.0, 0.5);
}

TEST_F(DummySoundDevice, UnknownIdsAreIgnored) {
    EXPECT_FALSE(backend.IsVoicePlaying(0));
    EXPECT_FALSE(backend.IsVoicePlaying(12345));
    backend.StopVoice(12345);
    backend.SetVoiceGain(12345, 0.5f);
    EXPECT_FALSE(backend.VoiceMixerGain(12345).has_value());
    EXPECT_EQ(backend.BusyChannelCount(), 0);
}

TEST_F(DummySoundDevice, EveryDeviceVoiceGetsAChannel) {
    auto clip = LevelClip("long", 5.0);
    std::vector<BackendVoiceId> ids;
    for (int i = 0; i < SdlMixerAudioBackend::VOICE_CHANNELS; ++i) ids.push_back(backend.StartVoice(*clip, VoiceParams{}));
    for (BackendVoiceId id : ids) EXPECT_TRUE(backend.IsVoicePlaying(id));
    EXPECT_EQ(backend.BusyChannelCount(), SdlMixerAudioBackend::VOICE_CHANNELS);
    EXPECT_EQ(backend.CachedClipCount(), 1);
}

TEST_F(DummySoundDevice, SecondBackendCannotTakeTheMixer) {
    Engine::LogCapture capture;
    SdlMixerAudioBackend second;
    EXPECT_FALSE(second.Init());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "SdlMixerAudioBackend: the mixer is already open in this process"));
    backend.Shutdown();
    EXPECT_TRUE(second.Init());
    second.Shutdown();
}

// Through the device, as the game plays: the mixer's group levels reach the channel.
TEST_F(DummySoundDevice, DeviceVoicesPlayOnTheMixer) {
    backend.Shutdown();
    AudioDevice device(std::make_unique<SdlMixerAudioBackend>());
    ASSERT_TRUE(device.Init());
    EXPECT_EQ(device.Headless(), nullptr);
    auto* mixer = static_cast<SdlMixerAudioBackend*>(&device.Backend());
    for (const char* name : {"MusicChannelVolume", "SnowLoopVolume"}) ASSERT_TRUE(device.Mixer().SetFloat(name, 0.0f));
    ASSERT_TRUE(device.Mixer().SetFloat("SoundFXVolume", -6.0206f));  // half

    auto clip = LevelClip("coin", 0.2);
    const Engine::VoiceHandle handle = device.StartVoice(clip, AudioGroup::SFX, 1.0f, false);
    ASSERT_FALSE(handle.IsNull());
    ASSERT_TRUE(mixer->VoiceMixerGain(device.BackendId(handle)).has_value());
    EXPECT_NEAR(*mixer->VoiceMixerGain(device.BackendId(handle)), 0.5f, 1.0f / 64);

    const auto start = Clock::now();
    while (device.IsPlaying(handle) && Clock::now() - start < std::chrono::seconds(5)) {
        device.Update(0.005f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(device.IsPlaying(handle));
    device.Shutdown();
}

TEST(SdlMixerAudioBackendInit, MissingDriverFallsBackToSilenceWithOneLine) {
    ScopedAudioDriver driver("nonexistent");
    Engine::LogCapture capture;
    AudioDevice device(std::make_unique<SdlMixerAudioBackend>());
    EXPECT_FALSE(device.Init());
    ASSERT_NE(device.Headless(), nullptr);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "AudioDevice: sound device did not open, playing silently"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1); // said once
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);

    // The game goes on: sounds are kept by the headless stand-in.
    device.PlayOneShot(LevelClip("jump", 0.1), AudioGroup::SFX);
    ASSERT_EQ(device.Headless()->Records().size(), 1u);
    EXPECT_EQ(device.Headless()->Records()[0].clipName, "jump");
    device.Shutdown();
}

TEST(SdlMixerAudioBackendInit, FailedInitLeavesNothingOpen) {
    {
        ScopedAudioDriver driver("nonexistent");
        SdlMixerAudioBackend backend;
        EXPECT_FALSE(backend.Init());
        EXPECT_FALSE(backend.IsOpen());
        EXPECT_EQ(backend.StartVoice(*LevelClip("x", 0.1), VoiceParams{}), 0u);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // The mixer is free for the next one.
    ScopedAudioDriver driver("dummy");
    SdlMixerAudioBackend backend;
    EXPECT_TRUE(backend.Init());
    backend.Shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
