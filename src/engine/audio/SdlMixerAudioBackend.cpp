/*
 * Plays clips through SDL_mixer, with one mixer channel for each voice. StartVoice converts the
 * clip to the device's format at the wanted pitch, caches the result and claims a channel; Update
 * must then run regularly to collect ended channels and step the fades. A stopped music loop gives
 * up its id but keeps its channel while it fades out, so a new loop can fade in over it. The audio
 * thread reports ended channels only through the sChannelDone flags, and the remaining state is
 * left to the calling thread.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
// At 44100 Hz, 1024 frames are about 23 ms of sound. A smaller buffer makes changes audible sooner
// but leaves less slack before dropouts.
constexpr int DEVICE_BUFFER_FRAMES = 1024;

// Set on SDL's audio thread when a channel ends (or on ours, inside Mix_HaltChannel);
// cleared by the backend before the channel plays again. Nothing else happens there.
std::array<std::atomic<bool>, SdlMixerAudioBackend::CHANNEL_COUNT> sChannelDone;
// SDL_mixer keeps one device per process.
std::atomic<bool> sMixerTaken{false};

// SDL_mixer does not allow its own functions to be called from this callback, so it just raises a
// flag. The release store pairs with the acquire load in IsDone.
void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < SdlMixerAudioBackend::CHANNEL_COUNT) {
        sChannelDone[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

bool IsDone(int channel) { return sChannelDone[static_cast<std::size_t>(channel)].load(std::memory_order_acquire); }
} // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() { mChunks.reserve(64); }

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (mbOpen) Shutdown();
}

bool SdlMixerAudioBackend::Init() {
    if (mbOpen) return true;
    // The exchange tests and claims in one step, so two backends cannot both get through. Each
    // failure below must return the claim, or no backend could open later.
    if (sMixerTaken.exchange(true)) {
        Log::Warning("SdlMixerAudioBackend: the mixer is already open in this process");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("SdlMixerAudioBackend: no audio driver: ") + SDL_GetError());
        sMixerTaken.store(false);
        return false;
    }
    if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_BUFFER_FRAMES) != 0) {
        Log::Info(std::string("SdlMixerAudioBackend: no audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sMixerTaken.store(false);
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may open with values other than those asked for. ChunkFor converts to what is
    // reported here, because the raw samples it hands to the mixer are played without conversion.
    Mix_QuerySpec(&rate, &format, &channels);
    mDeviceRate = rate;
    mDeviceFormat = format;
    mDeviceChannels = channels;
    // The flags outlive any one backend, and the halt in an earlier Shutdown may have left some
    // raised.
    for (auto& done : sChannelDone) done.store(false);
    mChannels = {};
    Mix_AllocateChannels(CHANNEL_COUNT);
    Mix_ChannelFinished(&OnChannelFinished);
    mbOpen = true;
    return true;
}

void SdlMixerAudioBackend::Shutdown() {
    if (!mbOpen) return;
    // Channels are halted before their chunks are freed, and the chunks go before the map drops
    // the samples they point at. The claim on the mixer is returned last, once the device is
    // closed.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [key, cached] : mChunks) Mix_FreeChunk(cached.chunk);
    mChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mChannels = {};
    mDeviceRate = 0;
    mDeviceChannels = 0;
    mDeviceFormat = 0;
    mbOpen = false;
    sMixerTaken.store(false);
}

BackendVoiceId SdlMixerAudioBackend::StartVoice(const AudioClip& clip, const VoiceParams& params) {
    if (!mbOpen) return 0;
    // Rounding the pitch first lets nearby pitches share one converted chunk.
    const float pitch = QuantisePitch(params.pitch);
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return 0;
    const int index = FreeChannel();
    if (index < 0) {
        Log::Warning("SdlMixerAudioBackend: no free mixer channel for " + clip.Name());
        return 0;
    }
    // A busy channel here has either ended without being collected by Update, or is a fading loop
    // given up for this voice. Halt resets its record in both cases.
    if (mChannels[static_cast<std::size_t>(index)].bBusy) Halt(index);

    const bool bMusicLoop = params.bLoop && params.group == AudioGroup::Music;
    bool bCrossFade = false;
    if (bMusicLoop) {
        // Only a loop on its way out has a negative step. Without one the new loop starts at full
        // level, as there is nothing to blend with. A loop just halted above no longer counts.
        for (const Channel& c : mChannels) bCrossFade |= c.bBusy && c.fadeStep < 0.0f;
    }
    Channel& channel = mChannels[static_cast<std::size_t>(index)];
    channel.voiceId = mNextId++;
    // Id 0 marks a channel without a named voice, so the counter skips it when it wraps.
    if (mNextId == 0) mNextId = 1;
    channel.gain = params.gain;
    channel.fade = bCrossFade ? 0.0f : 1.0f;
    // The step is a share of full level per second: a cross-fade of 2 seconds would give 0.5.
    channel.fadeStep = bCrossFade ? 1.0f / MUSIC_CROSS_FADE_SECONDS : 0.0f;
    channel.bMusicLoop = bMusicLoop;
    channel.bBusy = true;
    // Clearing must come before playing: a very short clip could end at once, and clearing
    // afterwards would wipe out that signal. The volume is also set first, so the sound does not
    // begin at the level the channel had before.
    sChannelDone[static_cast<std::size_t>(index)].store(false, std::memory_order_release);
    ApplyVolume(index);
    // A loop count of -1 repeats until the channel is halted; 0 plays the clip once.
    if (Mix_PlayChannel(index, chunk, params.bLoop ? -1 : 0) < 0) {
        Log::Warning("SdlMixerAudioBackend: mixer could not play " + clip.Name() + ": " + Mix_GetError());
        channel = Channel{};
        return 0;
    }
    return channel.voiceId;
}

void SdlMixerAudioBackend::StopVoice(BackendVoiceId id) {
    const int index = FindChannel(id);
    if (index < 0) return;
    Channel& channel = mChannels[static_cast<std::size_t>(index)];
    int fading = 0;
    // Busy channels with id 0 are the loops already fading out. Once FADE_CHANNELS of them exist,
    // a further music loop is cut off instead, which bounds how many channels the fades hold.
    for (const Channel& c : mChannels) fading += (c.bBusy && c.voiceId == 0) ? 1 : 0;
    if (channel.bMusicLoop && fading < FADE_CHANNELS && !IsDone(index)) {
        // The channel plays on, nameless, until its fade reaches silence in Update.
        channel.voiceId = 0;
        // The fade goes on from its present value: with a 2-second cross-fade, a loop stopped at
        // 0.4 is silent after 0.8 seconds. Having lost its id, it no longer receives gain changes
        // and counts as not playing.
        channel.fadeStep = -1.0f / MUSIC_CROSS_FADE_SECONDS;
        return;
    }
    Halt(index);
}

void SdlMixerAudioBackend::SetVoiceGain(BackendVoiceId id, float gain) {
    const int index = FindChannel(id);
    if (index < 0) return;
    mChannels[static_cast<std::size_t>(index)].gain = gain;
    ApplyVolume(index);
}

bool SdlMixerAudioBackend::IsVoicePlaying(BackendVoiceId id) const {
    const int index = FindChannel(id);
    // An ended channel keeps its id until Update collects it, so the flag has to be checked as
    // well.
    return index >= 0 && !IsDone(index);
}

void SdlMixerAudioBackend::Update(double unscaledDeltaSeconds) {
    if (!mbOpen) return;
    const float dt = static_cast<float>(std::max(0.0, unscaledDeltaSeconds));
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        Channel& channel = mChannels[static_cast<std::size_t>(i)];
        if (!channel.bBusy) continue;
        // Ended channels are collected here rather than in the callback, so the channel records
        // need no lock.
        if (IsDone(i)) {
            channel = Channel{};
            sChannelDone[static_cast<std::size_t>(i)].store(false, std::memory_order_release);
            continue;
        }
        if (channel.fadeStep == 0.0f) continue;
        channel.fade += channel.fadeStep * dt;
        if (channel.fade <= 0.0f) {
            Halt(i);
            continue;
        }
        // A finished fade-in is pinned to exactly 1 and its step cleared, so later updates pass it
        // over.
        if (channel.fade >= 1.0f) {
            channel.fade = 1.0f;
            channel.fadeStep = 0.0f;
        }
        ApplyVolume(i);
    }
}

std::optional<float> SdlMixerAudioBackend::VoiceMixerGain(BackendVoiceId id) const {
    const int index = FindChannel(id);
    if (index < 0 || IsDone(index)) return std::nullopt;
    // Passing -1 reads the volume without changing it. The mixer holds whole steps out of 128, so
    // a gain of 0.3 is stored as 38 and reads back as about 0.297.
    return static_cast<float>(Mix_Volume(index, -1)) / MIX_MAX_VOLUME;
}

int SdlMixerAudioBackend::BusyChannelCount() const {
    int count = 0;
    for (int i = 0; i < CHANNEL_COUNT; ++i) count += (mChannels[static_cast<std::size_t>(i)].bBusy && !IsDone(i)) ? 1 : 0;
    return count;
}

// Snaps the pitch to steps that are equal in octaves, so a sweep yields a limited number of
// chunks. With 12 steps per octave, for example, 1.02 lies 0.34 steps above normal and becomes 1.
// NaN and infinity also become 1.
float SdlMixerAudioBackend::QuantisePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    const double steps = std::round(std::log2(static_cast<double>(std::clamp(pitch, MIN_PITCH, MAX_PITCH))) * PITCH_STEPS_PER_OCTAVE);
    return static_cast<float>(std::exp2(steps / PITCH_STEPS_PER_OCTAVE));
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    // The clip's id fills the upper 32 bits and the pitch's bit pattern the lower. Comparing bits
    // works because QuantisePitch returns the same float for the same step. Converted entries stay
    // until Shutdown, so no channel is left playing from a freed buffer.
    const std::uint64_t key = (static_cast<std::uint64_t>(clip.Id()) << 32) | std::bit_cast<std::uint32_t>(pitch);
    if (auto it = mChunks.find(key); it != mChunks.end()) return it->second.chunk;

    const bool bInt16 = clip.Format() == SampleFormat::Int16;
    const SDL_AudioFormat sourceFormat = bInt16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    // Playing at a rate is the same as resampling from a clip recorded that much faster.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip.SampleRate() * static_cast<double>(pitch))));
    const void* samples = bInt16 ? static_cast<const void*>(clip.Int16Samples().data())
                                 : static_cast<const void*>(clip.FloatSamples().data());
    const std::size_t bytes = bInt16 ? clip.Int16Samples().size_bytes() : clip.FloatSamples().size_bytes();

    // A 22050 Hz clip at pitch 2 is declared as 44100 Hz, so a 44100 Hz device gets the same
    // number of frames and plays them in half the time.
    SDL_AudioStream* stream = SDL_NewAudioStream(sourceFormat, static_cast<Uint8>(clip.Channels()), sourceRate,
                                                 mDeviceFormat, static_cast<Uint8>(mDeviceChannels), mDeviceRate);
    if (!stream) {
        Log::Warning("SdlMixerAudioBackend: clip cannot be converted: " + clip.Name() + ": " + SDL_GetError());
        return nullptr;
    }
    CachedChunk converted;
    // The flush pushes out the tail that the stream holds back for resampling; without it the end
    // of the clip could be missing.
    if (SDL_AudioStreamPut(stream, samples, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        converted.pcm.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        const int got = SDL_AudioStreamGet(stream, converted.pcm.data(), static_cast<int>(converted.pcm.size()));
        // A read error gives a negative count, which leaves the buffer empty and is reported as a
        // failed conversion below.
        converted.pcm.resize(static_cast<std::size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    if (converted.pcm.empty()) {
        Log::Warning("SdlMixerAudioBackend: clip cannot be converted: " + clip.Name());
        return nullptr;
    }
    // The chunk only points at the buffer (it does not own it); the map's node keeps the buffer in place.
    CachedChunk& stored = mChunks.emplace(key, std::move(converted)).first->second;
    stored.chunk = Mix_QuickLoad_RAW(stored.pcm.data(), static_cast<Uint32>(stored.pcm.size()));
    if (!stored.chunk) {
        Log::Warning("SdlMixerAudioBackend: mixer refused clip " + clip.Name() + ": " + Mix_GetError());
        // If the entry stayed, later lookups would return its null chunk without trying the
        // conversion again.
        mChunks.erase(key);
        return nullptr;
    }
    return stored.chunk;
}

int SdlMixerAudioBackend::FindChannel(BackendVoiceId id) const {
    // Idle and fading channels carry id 0, so a search for it would wrongly match one of them.
    if (id == 0) return -1;
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        if (mChannels[static_cast<std::size_t>(i)].voiceId == id) return i;
    }
    return -1;
}

// Takes the first channel that is idle or has ended, and otherwise the fading loop with the lowest
// fade: of 0.7 and 0.2 it picks 0.2. The result is -1 when every channel still holds a named
// voice. The caller must halt a busy channel before reusing it.
int SdlMixerAudioBackend::FreeChannel() const {
    int quietestFade = -1;
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        const Channel& c = mChannels[static_cast<std::size_t>(i)];
        if (!c.bBusy || IsDone(i)) return i;
        if (c.voiceId == 0 && (quietestFade < 0 || c.fade < mChannels[static_cast<std::size_t>(quietestFade)].fade)) {
            quietestFade = i;
        }
    }
    // Every channel busy: a fading-out loop is the least missed.
    return quietestFade;
}

void SdlMixerAudioBackend::ApplyVolume(int channel) {
    const Channel& c = mChannels[static_cast<std::size_t>(channel)];
    // std::clamp lets NaN through; it plays silent.
    const float linear = std::clamp(c.gain * c.fade, 0.0f, 1.0f);
    // A gain of 0.5 at fade 0.5 gives 0.25, which is volume 32 of 128.
    const int volume = std::isfinite(linear) ? static_cast<int>(std::lround(linear * MIX_MAX_VOLUME)) : 0;
    Mix_Volume(channel, volume);
}

// Halting a playing channel runs OnChannelFinished, which raises the flag, so the flag has to be
// cleared after the halt.
void SdlMixerAudioBackend::Halt(int channel) {
    Mix_HaltChannel(channel);
    mChannels[static_cast<std::size_t>(channel)] = Channel{};
    sChannelDone[static_cast<std::size_t>(channel)].store(false, std::memory_order_release);
}

} // namespace Engine
