#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int EFFECT_RATE = 44100;  // bright one-shots want the full band
constexpr int BED_RATE = 22050;     // loops are long and soft; half the memory

using Buffer = std::vector<float>;

// ---------------------------------------------------------------------------
// Building blocks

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

// Topology-preserving state-variable filter: stays stable while its cutoff is
// swept every sample, which the crash and whoosh do.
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
    double mIc1 = 0.0, mIc2 = 0.0;  // integrator states
};

// Sine by rotating a unit vector: one multiply-add pair per sample instead of
// a sin call, which keeps the music beds quick to build.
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
    double mX = 1.0, mY = 0.0;  // starts at phase 0: the first sample is 0
};

int Samples(double seconds, int rate) { return static_cast<int>(std::lround(seconds * rate)); }

// 0 → 1 over `attack` seconds, then exp(-t/decay).
float AttackDecay(double t, double attack, double decay) {
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = t > attack ? std::exp(-(t - attack) / decay) : 1.0;
    return static_cast<float>(rise * fall);
}

// exp(-t/decay) by repeated multiplication; the beds call it per sample per
// note, where std::exp would be most of the build time.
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

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A raised-cosine fade over the last `seconds`, so a one-shot ends on zero.
void FadeTail(Buffer& b, double seconds, int rate) {
    const int n = std::min<int>(Samples(seconds, rate), static_cast<int>(b.size()));
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;  // 0 at the fade's start
        b[b.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(x * TWO_PI * 0.5));
    }
    b.back() = 0.0f;
}

// Scales to `peak` of full scale; clips that end at the seam stay continuous
// since the whole buffer scales alike.
std::shared_ptr<const AudioClip> Finish(const char* name, int rate, Buffer& b, float peak) {
    float maxAbs = 0.0f;
    for (float s : b) maxAbs = std::max(maxAbs, std::fabs(s));
    const float scale = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
    std::vector<std::int16_t> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(b[i] * scale * 32767.0f));
    }
    return AudioClip::FromInt16(name, rate, 1, std::move(pcm));
}

// ---------------------------------------------------------------------------
// Interface sounds

// Two short tones back to back; rising for forward, falling for back.
Buffer TwoTone(double firstHz, double secondHz) {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.17, rate)), 0.0f);
    const double starts[2] = {0.0, 0.065};
    const double hz[2] = {firstHz, secondHz};
    for (int k = 0; k < 2; ++k) {
        const int begin = Samples(starts[k], rate);
        const int length = Samples(k == 0 ? 0.075 : 0.105, rate);
        Osc f1(hz[k], rate), f2(hz[k] * 2.0, rate), f3(hz[k] * 3.0, rate);
        for (int i = 0; i < length && begin + i < static_cast<int>(b.size()); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double release = std::min(1.0, (length - i) / (0.012 * rate));
            const float env = AttackDecay(t, 0.003, 0.05) * static_cast<float>(release);
            b[begin + i] += env * (f1.Next() + 0.25f * f2.Next() + 0.1f * f3.Next());
        }
    }
    FadeTail(b, 0.005, rate);
    return b;
}

std::shared_ptr<const AudioClip> MakeUiClick() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.035, rate)), 0.0f);
    Osc a(2400.0, rate), c(3600.0, rate);
    Noise noise(0xC11C4u);
    Svf hiss;
    hiss.Set(5000.0, 0.7, rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float env = AttackDecay(t, 0.0006, 0.006);
        b[i] = env * (a.Next() + 0.5f * c.Next() + 0.3f * hiss.Process(noise.Next()).high);
    }
    FadeTail(b, 0.004, rate);
    return Finish("ui_click", rate, b, 0.45f);
}

std::shared_ptr<const AudioClip> MakeUiSelect() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.09, rate)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 250.0 + 270.0 * std::exp(-t / 0.018);  // quick downward bend: a pop, not a beep
        const float env = AttackDecay(t, 0.002, 0.022);
        b[i] = env * static_cast<float>(std::sin(phase) + 0.15 * std::sin(2.0 * phase));
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.01, rate);
    return Finish("ui_select", rate, b, 0.5f);
}

// ---------------------------------------------------------------------------
// Coins

// A bell-like ping: a few bright partials, the higher ones dying sooner.
void AddPing(Buffer& b, int rate, double startSeconds, double hz, float amp) {
    struct Partial {
        double ratio;
        float amp;
        double decay;  // seconds
    };
    constexpr Partial PARTIALS[] = {{1.0, 1.0f, 0.12}, {2.0, 0.45f, 0.07}, {3.0, 0.2f, 0.045}, {4.2, 0.1f, 0.03}};
    const int begin = Samples(startSeconds, rate);
    const int length = std::min<int>(Samples(0.9, rate), static_cast<int>(b.size()) - begin);
    const int attack = Samples(0.001, rate);
    for (const Partial& p : PARTIALS) {
        Osc osc(hz * p.ratio, rate);
        Decay ring(p.decay, rate);
        for (int i = 0; i < length; ++i) {
            const float rise = i < attack ? static_cast<float>(i) / attack : 1.0f;
            b[begin + i] += amp * p.amp * rise * ring.Next() * osc.Next();
        }
    }
}

std::shared_ptr<const AudioClip> MakeCoin() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.45, rate)), 0.0f);
    AddPing(b, rate, 0.0, 1975.5, 1.0f);  // B6
    FadeTail(b, 0.03, rate);
    return Finish("coin", rate, b, 0.55f);
}

std::shared_ptr<const AudioClip> MakeCoinBank() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.65, rate)), 0.0f);
    // E6, G#6, B6, E7 in quick succession: a bright major arpeggio.
    const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0};
    for (int k = 0; k < 4; ++k) AddPing(b, rate, 0.055 * k, notes[k], 1.0f - 0.12f * k);
    FadeTail(b, 0.04, rate);
    return Finish("coin_bank", rate, b, 0.6f);
}

// ---------------------------------------------------------------------------
// Rider

std::shared_ptr<const AudioClip> MakeJump() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.32, rate)), 0.0f);
    Noise noise(0x1A3Fu);
    Svf air;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double sweep = std::min(1.0, t / 0.22);
        const double hz = 220.0 * std::pow(3.0, sweep);  // up an octave and a fifth
        air.Set(800.0 + 2400.0 * sweep, 1.5, rate);
        const float env = AttackDecay(t, 0.006, 0.09);
        const float tone = static_cast<float>(std::sin(phase) + 0.2 * std::sin(2.0 * phase));
        b[i] = env * (tone + 0.35f * air.Process(noise.Next()).band);
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.02, rate);
    return Finish("jump", rate, b, 0.6f);
}

std::shared_ptr<const AudioClip> MakeLand() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.3, rate)), 0.0f);
    Noise noise(0x1A7Du);
    Svf crunch;
    crunch.Set(900.0, 0.8, rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 45.0 + 65.0 * std::exp(-t / 0.04);  // thump falling to a low thud
        const float thump = AttackDecay(t, 0.003, 0.08) * static_cast<float>(std::sin(phase));
        const float snow = AttackDecay(t, 0.002, 0.05) * crunch.Process(noise.Next()).low;
        b[i] = thump + 0.9f * snow;
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.03, rate);
    return Finish("land", rate, b, 0.75f);
}

std::shared_ptr<const AudioClip> MakeCrash() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.9, rate)), 0.0f);
    Noise noise(0xC4A5u);
    Svf burst;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        burst.Set(250.0 + 3750.0 * std::exp(-t / 0.15), 0.9, rate);  // the burst darkens as it dies
        const float hiss = AttackDecay(t, 0.002, 0.22) * burst.Process(noise.Next()).low;
        const double hz = 40.0 + 40.0 * std::exp(-t / 0.05);
        const float thud = AttackDecay(t, 0.003, 0.12) * static_cast<float>(std::sin(phase));
        b[i] = hiss + 0.6f * thud;
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.08, rate);
    return Finish("crash", rate, b, 0.85f);
}

std::shared_ptr<const AudioClip> MakeWhoosh() {
    const int rate = EFFECT_RATE;
    const int n = Samples(0.7, rate);
    Buffer b(static_cast<std::size_t>(n), 0.0f);
    Noise noise(0x3005u);
    Svf band;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;  // 0 → 1 over the clip
        const double arc = std::sin(x * TWO_PI * 0.5);
        band.Set(300.0 * std::pow(2500.0 / 300.0, arc), 2.0, rate);  // up and back down as it passes
        b[i] = static_cast<float>(arc * arc) * band.Process(noise.Next()).band;
    }
    FadeTail(b, 0.01, rate);
    return Finish("whoosh", rate, b, 0.6f);
}

// ---------------------------------------------------------------------------
// Loops

// Runs a filter over the loop twice and keeps the second pass: the filter's
// state on entering the second pass is its state at the loop's end, so the
// output joins itself without a seam.
template <typename Step>
void FilterCircular(Buffer& b, Step step) {
    for (float s : b) step(s);
    for (float& s : b) s = step(s);
}

std::shared_ptr<const AudioClip> MakeSnowLoop() {
    const int rate = BED_RATE;
    const int n = Samples(4.0, rate);
    Buffer white(static_cast<std::size_t>(n));
    Noise noise(0x5A0Du);
    for (float& s : white) s = noise.Next();

    Buffer body = white;
    Svf low, high;
    low.Set(1600.0, 0.7, rate);
    high.Set(160.0, 0.7, rate);  // the rumble below is mud, not snow
    FilterCircular(body, [&](float x) { return high.Process(low.Process(x).low).high; });

    Buffer hiss = white;
    Svf crisp;
    crisp.Set(4200.0, 1.2, rate);
    FilterCircular(hiss, [&](float x) { return crisp.Process(x).band; });

    Buffer b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        // Whole cycles per loop only, so the swell wraps too.
        const double swell = 1.0 + 0.22 * std::sin(TWO_PI * 2.0 * x) + 0.1 * std::sin(TWO_PI * 5.0 * x + 1.0);
        b[i] = static_cast<float>(swell) * (body[i] + 0.35f * hiss[i]);
    }
    return Finish("snow_loop", rate, b, 0.6f);
}

// Music beds: notes are written into a ring of the loop's length, so a tail
// ringing past the end sounds at the start again and the loop has no seam.
class Bed {
public:
    Bed(double bpm, int beats, std::uint32_t seed)
        : mBeatSamples(60.0 / bpm * BED_RATE),
          mBuffer(static_cast<std::size_t>(std::lround(beats * mBeatSamples)), 0.0f),
          mNoise(seed) {}

    double BeatSamples() const { return mBeatSamples; }

    // Soft sustained chord tone: two slightly detuned sines and an octave.
    void Pad(double beat, double beats, int note, float amp) {
        const double hz = MidiHz(note);
        Osc a(hz, BED_RATE), b(hz * 1.004, BED_RATE), c(hz * 2.0, BED_RATE);
        const double hold = beats * mBeatSamples / BED_RATE;
        Render(beat, hold + 0.8, [&](double t) {
            const double rise = std::min(1.0, t / 0.35);
            const double fall = t > hold ? std::max(0.0, 1.0 - (t - hold) / 0.8) : 1.0;
            const float env = static_cast<float>(rise * rise * (3.0 - 2.0 * rise) * fall * fall);
            return amp * env * (0.5f * a.Next() + 0.5f * b.Next() + 0.15f * c.Next());
        });
    }

    // Plucked arpeggio note: bright at the attack, mellow as it rings.
    void Pluck(double beat, int note, float amp, double decay) {
        const double hz = MidiHz(note);
        Osc a(hz, BED_RATE), b(hz * 2.0, BED_RATE), c(hz * 3.0, BED_RATE);
        const double length = decay * 6.0;
        Decay ring(decay, BED_RATE), shine(0.06, BED_RATE);
        Render(beat, length, [&](double t) {
            const double edges = std::min({1.0, t / 0.004, (length - t) / 0.02});
            const float env = static_cast<float>(edges) * ring.Next();
            const float bright = shine.Next();
            return amp * env * (a.Next() + bright * (0.35f * b.Next() + 0.12f * c.Next()));
        });
    }

    void Bass(double beat, double beats, int note, float amp) {
        const double hz = MidiHz(note);
        Osc a(hz, BED_RATE), b(hz * 2.0, BED_RATE);
        const double hold = beats * mBeatSamples / BED_RATE;
        Decay fall(0.5, BED_RATE);
        Render(beat, hold + 0.06, [&](double t) {
            const double edges = std::min({1.0, t / 0.008, 1.0 - (t - hold) / 0.06});
            const float env = static_cast<float>(edges) * fall.Next();
            return amp * env * (a.Next() + 0.2f * b.Next());
        });
    }

    void Kick(double beat, float amp) {
        double phase = 0.0;
        Decay bend(0.03, BED_RATE), fall(0.07, BED_RATE);
        Render(beat, 0.3, [&](double t) {
            const double hz = 45.0 + 75.0 * bend.Next();
            const double edges = std::min({1.0, t / 0.002, (0.3 - t) / 0.02});
            const float out = amp * static_cast<float>(edges) * fall.Next() * static_cast<float>(std::sin(phase));
            phase += TWO_PI * hz / BED_RATE;
            return out;
        });
    }

    void Hat(double beat, float amp) {
        Svf air;
        air.Set(7000.0, 0.8, BED_RATE);
        Decay fall(0.015, BED_RATE);
        Render(beat, 0.08, [&](double t) {
            const float env = static_cast<float>(std::min({1.0, t / 0.001, (0.08 - t) / 0.01})) * fall.Next();
            return amp * env * air.Process(mNoise.Next()).high;
        });
    }

    Buffer& Output() { return mBuffer; }

private:
    template <typename Voice>
    void Render(double beat, double seconds, Voice voice) {
        const std::size_t n = mBuffer.size();
        const std::size_t start = static_cast<std::size_t>(std::lround(beat * mBeatSamples)) % n;
        const int length = std::min<int>(Samples(seconds, BED_RATE), static_cast<int>(n));
        std::size_t at = start;
        for (int i = 0; i < length; ++i) {
            mBuffer[at] += voice(static_cast<double>(i) / BED_RATE);
            if (++at == n) at = 0;
        }
    }

    double mBeatSamples;  // samples per beat
    Buffer mBuffer;       // the whole loop
    Noise mNoise;         // percussion noise
};

struct Chord {
    int bass;       // MIDI note
    int tones[4];   // MIDI notes, low to high
};

// Main menu: calm, 4 bars at 92 BPM in C major, pad and an unhurried arpeggio.
std::shared_ptr<const AudioClip> MakeMusicMainMenu() {
    constexpr Chord CHORDS[] = {
        {36, {60, 64, 67, 71}},  // Cmaj7
        {45, {57, 60, 64, 67}},  // Am7
        {41, {57, 60, 64, 65}},  // Fmaj7
        {43, {55, 59, 62, 67}},  // G
    };
    Bed bed(92.0, 16, 0x4D41u);
    constexpr int ARP[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = CHORDS[bar];
        for (int tone : c.tones) bed.Pad(bar * 4.0, 3.7, tone, 0.16f);
        bed.Bass(bar * 4.0, 2.8, c.bass, 0.45f);
        for (int step = 0; step < 8; ++step) bed.Pluck(bar * 4.0 + step * 0.5, c.tones[ARP[step]] + 12, 0.22f, 0.35);
    }
    return Finish("music_mainmenu", BED_RATE, bed.Output(), 0.7f);
}

// Selection screens: brighter and a little quicker, 6 bars at 116 BPM.
std::shared_ptr<const AudioClip> MakeMusicSelection() {
    constexpr Chord CHORDS[] = {
        {41, {60, 65, 69, 72}},  // F
        {43, {59, 62, 67, 71}},  // G
        {40, {59, 64, 67, 71}},  // Em
        {45, {60, 64, 69, 72}},  // Am
        {41, {60, 65, 69, 72}},  // F
        {43, {59, 62, 65, 67}},  // G7, leading back round to F
    };
    Bed bed(116.0, 24, 0x5E1Eu);
    constexpr int ARP[] = {0, 2, 1, 3, 0, 2, 1, 3};
    for (int bar = 0; bar < 6; ++bar) {
        const Chord& c = CHORDS[bar];
        for (int tone : c.tones) bed.Pad(bar * 4.0, 3.8, tone, 0.12f);
        bed.Bass(bar * 4.0, 1.6, c.bass, 0.4f);
        bed.Bass(bar * 4.0 + 2.0, 1.6, c.bass + 7, 0.32f);
        for (int step = 0; step < 8; ++step) bed.Pluck(bar * 4.0 + step * 0.5, c.tones[ARP[step]] + 12, 0.2f, 0.22);
    }
    return Finish("music_selection", BED_RATE, bed.Output(), 0.7f);
}

// In the run: driving, 8 bars at 128 BPM in A minor with a soft beat.
std::shared_ptr<const AudioClip> MakeMusicGameplay() {
    constexpr Chord CHORDS[] = {
        {45, {57, 60, 64, 69}},  // Am
        {41, {57, 60, 65, 69}},  // F
        {36, {55, 60, 64, 67}},  // C
        {43, {55, 59, 62, 67}},  // G
    };
    Bed bed(128.0, 32, 0x6A3Eu);
    constexpr int ARP[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = CHORDS[bar % 4];
        const double at = bar * 4.0;
        for (int tone : c.tones) bed.Pad(at, 3.9, tone, 0.08f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            bed.Bass(at + eighth * 0.5, 0.4, c.bass + (eighth % 4 == 3 ? 12 : 0), 0.32f);
        }
        const int lift = bar >= 4 ? 12 : 0;  // second half an octave up, so the loop builds and falls back
        for (int step = 0; step < 16; ++step) {
            bed.Pluck(at + step * 0.25, c.tones[ARP[step]] + lift, 0.12f, 0.14);
        }
        for (int beat = 0; beat < 4; ++beat) {
            bed.Kick(at + beat, beat % 2 == 0 ? 0.55f : 0.4f);
            bed.Hat(at + beat + 0.5, 0.1f);
        }
    }
    return Finish("music_gameplay", BED_RATE, bed.Output(), 0.7f);
}

// Game over: slow and wistful, 4 bars at 72 BPM, resolving back into A minor.
std::shared_ptr<const AudioClip> MakeMusicGameOver() {
    constexpr Chord CHORDS[] = {
        {45, {57, 60, 64, 69}},  // Am
        {38, {57, 62, 65, 69}},  // Dm
        {41, {57, 60, 64, 65}},  // Fmaj7
        {40, {56, 59, 64, 68}},  // E
    };
    Bed bed(72.0, 16, 0x6A0Eu);
    constexpr int ARP[] = {0, 2, 3, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = CHORDS[bar];
        for (int tone : c.tones) bed.Pad(bar * 4.0, 3.6, tone, 0.17f);
        bed.Bass(bar * 4.0, 3.5, c.bass, 0.4f);
        for (int step = 0; step < 4; ++step) bed.Pluck(bar * 4.0 + step, c.tones[ARP[step]] + 12, 0.2f, 0.5);
    }
    return Finish("music_gameover", BED_RATE, bed.Output(), 0.65f);
}

// ---------------------------------------------------------------------------

struct Recipe {
    ClipSynth::Entry entry;
    std::shared_ptr<const AudioClip> (*make)();
};

const Recipe RECIPES[] = {
    {{"ui_click", false}, MakeUiClick},
    {{"ui_forward", false}, [] { Buffer b = TwoTone(660.0, 990.0); return Finish("ui_forward", EFFECT_RATE, b, 0.5f); }},
    {{"ui_back", false}, [] { Buffer b = TwoTone(880.0, 587.3); return Finish("ui_back", EFFECT_RATE, b, 0.5f); }},
    {{"ui_select", false}, MakeUiSelect},
    {{"coin_bank", false}, MakeCoinBank},
    {{"coin", false}, MakeCoin},
    {{"jump", false}, MakeJump},
    {{"land", false}, MakeLand},
    {{"crash", false}, MakeCrash},
    {{"whoosh", false}, MakeWhoosh},
    {{"snow_loop", true}, MakeSnowLoop},
    {{"music_mainmenu", true}, MakeMusicMainMenu},
    {{"music_selection", true}, MakeMusicSelection},
    {{"music_gameplay", true}, MakeMusicGameplay},
    {{"music_gameover", true}, MakeMusicGameOver},
};

const std::vector<ClipSynth::Entry>& Entries() {
    static const std::vector<ClipSynth::Entry> sEntries = [] {
        std::vector<ClipSynth::Entry> entries;
        for (const Recipe& r : RECIPES) entries.push_back(r.entry);
        return entries;
    }();
    return sEntries;
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : RECIPES) {
        if (name == r.entry.name) return &r;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const AudioClip> ClipSynth::Make(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    if (!recipe) {
        Log::Warning("ClipSynth: unknown sound " + std::string(name));
        return nullptr;
    }
    return recipe->make();
}

std::span<const ClipSynth::Entry> ClipSynth::Catalogue() { return Entries(); }

bool ClipSynth::IsLoop(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    return recipe && recipe->entry.bLoop;
}

} // namespace Engine
