// The real sound: an AudioBackend over SDL2_mixer, one mixer channel per voice. The windowed
// game hands one to its AudioDevice; when no sound device opens Init says false and the device plays silently.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Mixer channels: one per device voice plus a few where stopped music fades out.
    static constexpr int VOICE_CHANNELS = 32;
    static constexpr int FADE_CHANNELS = 4;
    static constexpr int CHANNEL_COUNT = VOICE_CHANNELS + FADE_CHANNELS;
    // Seconds a stopped music loop takes to fade out, and a music loop started
    // meanwhile to fade in.
    static constexpr float MUSIC_CROSS_FADE_SECONDS = 0.5f;
    // Playback rates outside this range are clamped (each distinct rate is its own converted copy).
    static constexpr float MIN_PITCH = 0.125f;
    static constexpr float MAX_PITCH = 8.0f;
    // Pitches are rounded to this many steps per octave (a quarter of a semitone), so
    // a sound played at ever-changing pitches keeps a bounded set of converted copies.
    static constexpr int PITCH_STEPS_PER_OCTAVE = 48;
    static float QuantisePitch(float pitch);

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // ---- AudioBackend
    // Opens SDL's audio and the mixer at 44100 Hz stereo, 1024-frame buffers. False (nothing
    // held open) when there is no device, SDL_AUDIODRIVER names a missing driver, or another
    // SdlMixerAudioBackend already holds the mixer: the mixer is one per process.
    bool Init() override;
    // Halts every channel, frees the converted clips and closes the device.
    void Shutdown() override;
    // The first play of a clip (at a given pitch) converts it to the device format; later plays reuse that copy.
    BackendVoiceId StartVoice(const AudioClip& clip, const VoiceParams& params) override;
    // Music loops fade out over MUSIC_CROSS_FADE_SECONDS; everything else halts at once.
    // Either way the voice reports not playing from here on.
    void StopVoice(BackendVoiceId id) override;
    // Linear; SDL_mixer's channel volume tops out at 1.
    void SetVoiceGain(BackendVoiceId id, float gain) override;
    bool IsVoicePlaying(BackendVoiceId id) const override;
    // Frees channels whose sound ended and moves the music fades on.
    void Update(double unscaledDeltaSeconds) override;

    // ---- State, for the device's owner and tests
    bool IsOpen() const { return mbOpen; }
    // Device format as opened.
    int DeviceSampleRate() const { return mDeviceRate; }
    int DeviceChannels() const { return mDeviceChannels; }
    // The volume SDL_mixer holds for the voice's channel, as linear gain (0..1); nullopt when not playing.
    std::optional<float> VoiceMixerGain(BackendVoiceId id) const;
    // Channels busy with a voice or a fade-out.
    int BusyChannelCount() const;
    int CachedClipCount() const { return static_cast<int>(mChunks.size()); }

private:
    struct Channel {
        BackendVoiceId voiceId = 0;  // 0 means free (or only fading out)
        float gain = 1.0f;           // linear, as the device asked
        float fade = 1.0f;           // 0..1, multiplies gain during cross-fades
        float fadeStep = 0.0f;       // fade change per second: > 0 fading in, < 0 fading out
        bool bMusicLoop = false;     // fades instead of halting when stopped
        bool bBusy = false;          // SDL_mixer is playing something here
    };
    struct CachedChunk {
        std::vector<std::uint8_t> pcm;  // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;     // freed at Shutdown
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    int FindChannel(BackendVoiceId id) const;
    // A free channel, else the quietest fade-out to take over, else -1.
    int FreeChannel() const;
    void ApplyVolume(int channel);
    void Halt(int channel);

    std::array<Channel, CHANNEL_COUNT> mChannels;
    // Key: clip id in the high 32 bits, the pitch's float bits in the low 32.
    std::unordered_map<std::uint64_t, CachedChunk> mChunks;
    int mDeviceRate = 0;         // frames per second, 0 while closed
    int mDeviceChannels = 0;
    std::uint16_t mDeviceFormat = 0;  // SDL_AudioFormat
    BackendVoiceId mNextId = 1;
    bool mbOpen = false;
};

} // namespace Engine
