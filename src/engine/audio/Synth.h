// Building blocks for sounds made in memory: fixed-seed noise, oscillators,
// envelopes, a state-variable filter, a seamless loop ring and the step that
// turns a sample buffer into a clip. The game writes its recipes with these.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

namespace Synth {

constexpr double TWO_PI = 6.283185307179586;

using Buffer = std::vector<float>; // mono samples, nominally in [-1, 1]

// ---- generators ----

// xorshift32: a fixed generator so noise is the same on every run and platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 1u) {}
    float Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>(static_cast<double>(mState) / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t mState;
};

// Sine by rotating a unit vector: one multiply-add pair per sample instead of
// a sin call, which keeps long loops quick to build.
class Osc {
public:
    Osc(double hz, int rate) : mCos(std::cos(TWO_PI * hz / rate)), mSin(std::sin(TWO_PI * hz / rate)) {}
    float Next() {
        const float out = static_cast<float>(mY);
        const double x = mX * mCos - mY * mSin;
        mY = mX * mSin + mY * mCos;
        mX = x;
        return out;
    }

private:
    double mCos, mSin;
    double mX = 1.0, mY = 0.0; // starts at phase 0: the first sample is 0
};

// ---- envelopes ----

// exp(-t/decay) by repeated multiplication; called per sample per note, where
// std::exp would be most of the build time.
class Decay {
public:
    Decay(double decaySeconds, int rate) : mFactor(std::exp(-1.0 / (decaySeconds * rate))) {}
    float Next() {
        const float out = static_cast<float>(mValue);
        mValue *= mFactor;
        return out;
    }

private:
    double mFactor;
    double mValue = 1.0;
};

// 0 → 1 over `attack` seconds, then exp(-t/decay); t in seconds.
inline float AttackDecay(double t, double attack, double decay) {
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = t > attack ? std::exp(-(t - attack) / decay) : 1.0;
    return static_cast<float>(rise * fall);
}

// ---- filters ----

// Topology-preserving state-variable filter: stays stable while its cutoff is
// swept every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };

    void Set(double cutoffHz, double q, int rate) {
        const double nyquistSafe = std::min(cutoffHz, rate * 0.45);
        mG = std::tan(TWO_PI * 0.5 * nyquistSafe / rate);
        mK = 1.0 / q;
        mA1 = 1.0 / (1.0 + mG * (mG + mK));
    }

    Out Process(float x) {
        const double v3 = x - mIc2;
        const double v1 = mA1 * mIc1 + mG * mA1 * v3;
        const double v2 = mIc2 + mG * v1;
        mIc1 = 2.0 * v1 - mIc1;
        mIc2 = 2.0 * v2 - mIc2;
        const double high = x - mK * v1 - v2;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(high)};
    }

private:
    double mG = 0.0, mK = 1.0, mA1 = 1.0;
    double mIc1 = 0.0, mIc2 = 0.0; // integrator states
};

// Runs a filter over a loop twice and keeps the second pass: the filter's
// state on entering the second pass is its state at the loop's end, so the
// output joins itself without a seam.
template <typename Step>
void FilterCircular(Buffer& b, Step step) {
    for (float s : b) step(s);
    for (float& s : b) s = step(s);
}

// ---- buffers and clips ----

inline int Samples(double seconds, int rate) { return static_cast<int>(std::lround(seconds * rate)); }

inline double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A raised-cosine fade over the last `seconds`, so a one-shot ends on zero.
void FadeTail(Buffer& b, double seconds, int rate);

// A mono 16-bit clip scaled to `peak` of full scale; clips that end at a loop's
// seam stay continuous since the whole buffer scales alike. A silent buffer stays silent.
std::shared_ptr<const AudioClip> ToClip(const char* name, int rate, const Buffer& b, float peak);

// A loop measured in beats that notes are written into as a ring, so a tail
// ringing past the end sounds at the start again and the loop has no seam.
class LoopRing {
public:
    LoopRing(double bpm, int beats, int rate)
        : mRate(rate), mBeatSamples(60.0 / bpm * rate),
          mBuffer(static_cast<std::size_t>(std::lround(beats * mBeatSamples)), 0.0f) {}

    int Rate() const { return mRate; }
    double BeatSamples() const { return mBeatSamples; }

    // Adds voice(t) for `seconds` from `beat` on (t in seconds from the note's
    // start); a note longer than the loop is cut at one loop's length.
    template <typename Voice>
    void Render(double beat, double seconds, Voice voice) {
        const std::size_t n = mBuffer.size();
        const std::size_t start = static_cast<std::size_t>(std::lround(beat * mBeatSamples)) % n;
        const int length = std::min<int>(Samples(seconds, mRate), static_cast<int>(n));
        std::size_t at = start;
        for (int i = 0; i < length; ++i) {
            mBuffer[at] += voice(static_cast<double>(i) / mRate);
            if (++at == n) at = 0;
        }
    }

    Buffer& Output() { return mBuffer; }

private:
    int mRate;            // samples per second
    double mBeatSamples;  // samples per beat
    Buffer mBuffer;       // the whole loop
};

} // namespace Synth
} // namespace Engine
