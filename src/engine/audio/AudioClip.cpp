/*
 * Builds immutable PCM clips from sample vectors. Both factories check the shape first, then fill
 * a new clip, give it a process-wide id and move the samples into the vector that matches its
 * format. Callers receive a pointer to const, so a clip does not change once it has been handed
 * out.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::uint32_t NextClipId() {
    // Starts at 1, so the member's initial 0 never equals the id of a created clip. Relaxed order
    // is enough because only uniqueness matters, not the order seen by other threads.
    static std::atomic<std::uint32_t> sNext{1};
    return sNext.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

bool AudioClip::IsValidShape(const std::string& name, int sampleRate, int channels, std::size_t sampleCount) {
    if (sampleRate < 1 || channels < 1) {
        Log::Error("AudioClip: bad sample rate or channel count: " + name);
        return false;
    }
    // The channel count was checked above, so the modulo cannot divide by zero. Seven samples in
    // two channels leave a remainder of 1 and are refused.
    if (sampleCount == 0 || sampleCount % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip: samples are not whole frames: " + name);
        return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples) {
    if (!IsValidShape(name, sampleRate, channels, samples.size())) return nullptr;
    // Uses new because the constructor is private and std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->mName = std::move(name);
    clip->mSampleRate = sampleRate;
    clip->mChannels = channels;
    clip->mFormat = SampleFormat::Int16;
    // Counted before the samples are moved away below.
    clip->mFrameCount = samples.size() / static_cast<std::size_t>(channels);
    clip->mId = NextClipId();
    clip->mInt16 = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples) {
    if (!IsValidShape(name, sampleRate, channels, samples.size())) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->mName = std::move(name);
    clip->mSampleRate = sampleRate;
    clip->mChannels = channels;
    clip->mFormat = SampleFormat::Float32;
    clip->mFrameCount = samples.size() / static_cast<std::size_t>(channels);
    clip->mId = NextClipId();
    clip->mFloat = std::move(samples);
    return clip;
}

// Neither frame nor channel is checked against its range. In stereo, frame 3 of channel 1 is index
// 3 * 2 + 1 = 7.
float AudioClip::SampleAt(std::size_t frame, int channel) const {
    const std::size_t index = frame * static_cast<std::size_t>(mChannels) + static_cast<std::size_t>(channel);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
    if (mFormat == SampleFormat::Int16) return static_cast<float>(mInt16[index]) / 32768.0f;
    return mFloat[index];
}

} // namespace Engine
