// A sound held in memory as interleaved PCM: 16-bit integers or floats in
// [-1, 1]. Made by ClipSynth (or a file loader) and shared, read-only, by the
// sound bank, voices and backends; backends make their own device-side copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // ---- Creation: null (and an error logged) for a rate or channel count
    // below 1, no samples, or a sample count that is not whole frames.
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples);

    // ---- Description
    const std::string& Name() const { return mName; }
    int SampleRate() const { return mSampleRate; }
    int Channels() const { return mChannels; }
    SampleFormat Format() const { return mFormat; }
    std::size_t FrameCount() const { return mFrameCount; }
    double LengthSeconds() const { return static_cast<double>(mFrameCount) / mSampleRate; }
    // Unique for the process, never reused: lets a backend key its device-side
    // copy without holding on to the clip.
    std::uint32_t Id() const { return mId; }

    // ---- Samples, interleaved; the span of the other format is empty.
    std::span<const std::int16_t> Int16Samples() const { return mInt16; }
    std::span<const float> FloatSamples() const { return mFloat; }
    // One sample as a float in [-1, 1] whatever the storage; frame < FrameCount().
    float SampleAt(std::size_t frame, int channel) const;

private:
    AudioClip() = default;
    static bool IsValidShape(const std::string& name, int sampleRate, int channels, std::size_t sampleCount);

    std::string mName;
    int mSampleRate = 0;  // frames per second
    int mChannels = 0;
    SampleFormat mFormat = SampleFormat::Int16;
    std::size_t mFrameCount = 0;
    std::uint32_t mId = 0;
    std::vector<std::int16_t> mInt16;  // empty unless mFormat is Int16
    std::vector<float> mFloat;         // empty unless mFormat is Float32
};

} // namespace Engine
