#include "audio/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Synth.h"

namespace Frostrun {

namespace {

using namespace Engine::Synth;
using ClipPtr = std::shared_ptr<const Engine::AudioClip>;

constexpr int EFFECT_RATE = 44100;  // bright one-shots want the full band
constexpr int BED_RATE = 22050;     // loops are long and soft; half the memory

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

ClipPtr MakeUiClick() {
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
    return ToClip("ui_click", rate, b, 0.45f);
}

ClipPtr MakeUiSelect() {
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
    return ToClip("ui_select", rate, b, 0.5f);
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

ClipPtr MakeCoin() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.45, rate)), 0.0f);
    AddPing(b, rate, 0.0, 1975.5, 1.0f);  // B6
    FadeTail(b, 0.03, rate);
    return ToClip("coin", rate, b, 0.55f);
}

ClipPtr MakeCoinBank() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.65, rate)), 0.0f);
    // E6, G#6, B6, E7 in quick succession: a bright major arpeggio.
    const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0};
    for (int k = 0; k < 4; ++k) AddPing(b, rate, 0.055 * k, notes[k], 1.0f - 0.12f * k);
    FadeTail(b, 0.04, rate);
    return ToClip("coin_bank", rate, b, 0.6f);
}

// ---------------------------------------------------------------------------
// Rider

ClipPtr MakeJump() {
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
    return ToClip("jump", rate, b, 0.6f);
}

ClipPtr MakeLand() {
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
    return ToClip("land", rate, b, 0.75f);
}

ClipPtr MakeCrash() {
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
    return ToClip("crash", rate, b, 0.85f);
}

ClipPtr MakeWhoosh() {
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
    return ToClip("whoosh", rate, b, 0.6f);
}

// ---------------------------------------------------------------------------
// Track objects

// Fruit: a soft, round pop with a short upward bend.
ClipPtr MakeFruit() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.16, rate)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 520.0 + 380.0 * (1.0 - std::exp(-t / 0.03));
        b[i] = AttackDecay(t, 0.002, 0.04) * static_cast<float>(std::sin(phase) + 0.3 * std::sin(3.0 * phase));
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.01, rate);
    return ToClip("fruit", rate, b, 0.5f);
}

// Point star: a glassy two-note chime; the chain plays it at rising pitch.
ClipPtr MakePoint() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.4, rate)), 0.0f);
    AddPing(b, rate, 0.0, 1567.98, 0.8f);  // G6
    AddPing(b, rate, 0.045, 2349.3, 0.6f); // D7
    FadeTail(b, 0.03, rate);
    return ToClip("point", rate, b, 0.5f);
}

// Life, magnet and shield: a bright rising sweep with a shimmer on top.
ClipPtr MakePowerUp() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.5, rate)), 0.0f);
    double phase = 0.0;
    Osc shimmer(3520.0, rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 330.0 * std::pow(4.0, std::min(1.0, t / 0.35)); // two octaves up
        const float env = AttackDecay(t, 0.01, 0.18);
        const float wobble = 0.5f + 0.5f * static_cast<float>(std::sin(TWO_PI * 18.0 * t));
        b[i] = env * (static_cast<float>(std::sin(phase)) + 0.15f * wobble * shimmer.Next());
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.03, rate);
    return ToClip("powerup", rate, b, 0.55f);
}

// Breakables: a splintering crack over a snowy burst.
ClipPtr MakeSmash() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.55, rate)), 0.0f);
    Noise noise(0x5A5Au);
    Svf crack, snow;
    crack.Set(2600.0, 3.0, rate);
    snow.Set(700.0, 0.7, rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float n = noise.Next();
        const float splinter = AttackDecay(t, 0.0005, 0.03) * crack.Process(n).band * 2.5f;
        const float burst = AttackDecay(t, 0.004, 0.14) * snow.Process(n).low;
        b[i] = splinter + burst;
    }
    FadeTail(b, 0.05, rate);
    return ToClip("smash", rate, b, 0.8f);
}

// Log hops: a springy boing.
ClipPtr MakeBounce() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.25, rate)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 180.0 + 220.0 * std::sin(std::min(1.0, t / 0.12) * TWO_PI * 0.25) + 20.0 * std::sin(TWO_PI * 30.0 * t);
        b[i] = AttackDecay(t, 0.003, 0.07) * static_cast<float>(std::sin(phase));
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.02, rate);
    return ToClip("bounce", rate, b, 0.6f);
}

// ---------------------------------------------------------------------------
// The rider

// Carving: a short hiss of runners cutting across the snow.
ClipPtr MakeSnowCarve() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.35, rate)), 0.0f);
    Noise noise(0xCA4Eu);
    Svf cut;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        cut.Set(1800.0 + 1600.0 * std::min(1.0, t / 0.2), 1.8, rate);
        b[i] = AttackDecay(t, 0.03, 0.12) * cut.Process(noise.Next()).band;
    }
    FadeTail(b, 0.03, rate);
    return ToClip("snow_carve", rate, b, 0.5f);
}

// A crash voice: a low body thud under a short vowel-like grunt at baseHz.
Buffer Smack(double baseHz, std::uint32_t seed) {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.45, rate)), 0.0f);
    Noise noise(seed);
    Svf formant;
    formant.Set(baseHz * 4.0, 3.0, rate);
    double phase = 0.0, voice = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float thud = AttackDecay(t, 0.002, 0.06) * static_cast<float>(std::sin(phase));
        const double hz = baseHz * (1.0 - 0.25 * std::min(1.0, t / 0.3)); // the grunt sags
        const float buzz = static_cast<float>(std::sin(voice) + 0.5 * std::sin(2.0 * voice) + 0.3 * std::sin(3.0 * voice));
        const float grunt = AttackDecay(t, 0.02, 0.12) * formant.Process(buzz + 0.2f * noise.Next()).band * 2.0f;
        b[i] = thud + grunt;
        phase += TWO_PI * (60.0 + 50.0 * std::exp(-t / 0.03)) / rate;
        voice += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.04, rate);
    return b;
}

// Game over: three falling notes.
ClipPtr MakeGameOverSting() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(1.2, rate)), 0.0f);
    AddPing(b, rate, 0.0, MidiHz(67), 0.7f);
    AddPing(b, rate, 0.22, MidiHz(63), 0.7f);
    AddPing(b, rate, 0.44, MidiHz(60), 0.8f);
    FadeTail(b, 0.1, rate);
    return ToClip("game_over", rate, b, 0.7f);
}

// Combo sting: a rising major chord struck together, then its octave.
ClipPtr MakeComboSting() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.9, rate)), 0.0f);
    for (int note : {72, 76, 79}) AddPing(b, rate, 0.0, MidiHz(note), 0.35f);
    for (int note : {84, 88}) AddPing(b, rate, 0.12, MidiHz(note), 0.3f);
    FadeTail(b, 0.1, rate);
    return ToClip("combo_sting", rate, b, 0.65f);
}

// Air spin: a whirl of air that rises and falls twice.
ClipPtr MakeAirSpin() {
    const int rate = EFFECT_RATE;
    const int n = Samples(0.5, rate);
    Buffer b(static_cast<std::size_t>(n), 0.0f);
    Noise noise(0xA125u);
    Svf whirl;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        const double swirl = 0.5 - 0.5 * std::cos(x * TWO_PI * 2.0);
        whirl.Set(600.0 + 2600.0 * swirl, 4.0, rate);
        b[i] = static_cast<float>(std::sin(x * TWO_PI * 0.5)) * whirl.Process(noise.Next()).band;
    }
    FadeTail(b, 0.02, rate);
    return ToClip("air_spin", rate, b, 0.55f);
}

// Confetti at the finish: a bright run of pings up a major chord.
ClipPtr MakeConfetti() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.9, rate)), 0.0f);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) AddPing(b, rate, 0.06 * k, MidiHz(notes[k]), 0.6f);
    Noise noise(0xC0FEu);
    Svf pop;
    pop.Set(3000.0, 0.8, rate);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += AttackDecay(static_cast<double>(i) / rate, 0.001, 0.02) * pop.Process(noise.Next()).high;
    FadeTail(b, 0.06, rate);
    return ToClip("confetti", rate, b, 0.7f);
}

// A second chance on offer: a hopeful rising two-note call.
ClipPtr MakeSecondChance() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.8, rate)), 0.0f);
    AddPing(b, rate, 0.0, MidiHz(69), 0.7f);
    AddPing(b, rate, 0.18, MidiHz(76), 0.8f);
    AddPing(b, rate, 0.18, MidiHz(81), 0.3f);
    FadeTail(b, 0.08, rate);
    return ToClip("second_chance", rate, b, 0.65f);
}

// ---------------------------------------------------------------------------
// Loops

ClipPtr MakeSnowLoop() {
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
    return ToClip("snow_loop", rate, b, 0.6f);
}

// Music beds: the instruments, written into a loop ring so the bed has no seam.
class Bed {
public:
    Bed(double bpm, int beats, std::uint32_t seed) : mRing(bpm, beats, BED_RATE), mNoise(seed) {}

    // Soft sustained chord tone: two slightly detuned sines and an octave.
    void Pad(double beat, double beats, int note, float amp) {
        const double hz = MidiHz(note);
        Osc a(hz, BED_RATE), b(hz * 1.004, BED_RATE), c(hz * 2.0, BED_RATE);
        const double hold = beats * mRing.BeatSamples() / BED_RATE;
        mRing.Render(beat, hold + 0.8, [&](double t) {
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
        const double length = decay * 4.5; // by then it is down to about 1 %
        Decay ring(decay, BED_RATE), shine(0.06, BED_RATE);
        mRing.Render(beat, length, [&](double t) {
            const double edges = std::min({1.0, t / 0.004, (length - t) / 0.02});
            const float env = static_cast<float>(edges) * ring.Next();
            const float bright = shine.Next();
            return amp * env * (a.Next() + bright * (0.35f * b.Next() + 0.12f * c.Next()));
        });
    }

    void Bass(double beat, double beats, int note, float amp) {
        const double hz = MidiHz(note);
        Osc a(hz, BED_RATE), b(hz * 2.0, BED_RATE);
        const double hold = beats * mRing.BeatSamples() / BED_RATE;
        Decay fall(0.5, BED_RATE);
        mRing.Render(beat, hold + 0.06, [&](double t) {
            const double edges = std::min({1.0, t / 0.008, 1.0 - (t - hold) / 0.06});
            const float env = static_cast<float>(edges) * fall.Next();
            return amp * env * (a.Next() + 0.2f * b.Next());
        });
    }

    void Kick(double beat, float amp) {
        double phase = 0.0;
        Decay bend(0.03, BED_RATE), fall(0.07, BED_RATE);
        mRing.Render(beat, 0.3, [&](double t) {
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
        mRing.Render(beat, 0.08, [&](double t) {
            const float env = static_cast<float>(std::min({1.0, t / 0.001, (0.08 - t) / 0.01})) * fall.Next();
            return amp * env * air.Process(mNoise.Next()).high;
        });
    }

    Buffer& Output() { return mRing.Output(); }

private:
    LoopRing mRing;
    Noise mNoise;  // percussion noise
};

struct Chord {
    int bass;       // MIDI note
    int tones[4];   // MIDI notes, low to high
};

// Seeded choices for the beds' variations: the same bed every time it is made.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : mState(seed ? seed : 1u) {}
    int Below(int n) {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<int>(mState % static_cast<std::uint32_t>(n));
    }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint32_t mState;
};

// Arpeggio orders over a chord's four tones, one picked per bar.
constexpr int ARPS[][8] = {
    {0, 1, 2, 3, 2, 1, 2, 3}, {0, 2, 1, 3, 0, 2, 1, 3}, {3, 2, 1, 0, 1, 2, 3, 2},
    {0, 1, 2, 3, 3, 2, 1, 0}, {1, 2, 3, 2, 0, 2, 3, 1}, {0, 3, 1, 2, 0, 3, 2, 1},
};
constexpr int ARP_COUNT = static_cast<int>(std::size(ARPS));

// A melody over one bar: a few chord tones on chosen beats, stepping near the last note.
void Melody(Bed& bed, Dice& dice, const Chord& c, double at, int lift, float amp, double decay, int& last) {
    constexpr double ONSETS[][4] = {{0, 1.5, 2, 3}, {0, 1, 2.5, -1}, {0.5, 2, 3, -1}, {0, 2, -1, -1}, {1, 1.5, 3, 3.5}};
    const double* onsets = ONSETS[dice.Below(static_cast<int>(std::size(ONSETS)))];
    for (int k = 0; k < 4 && onsets[k] >= 0; ++k) {
        // The chord tone closest to a small step from the last note.
        const int target = last + dice.Below(7) - 3;
        int best = c.tones[0] + lift;
        for (int tone : c.tones)
            for (int octave : {lift, lift + 12})
                if (std::abs(tone + octave - target) < std::abs(best - target)) best = tone + octave;
        last = best;
        bed.Pluck(at + onsets[k], best, amp, decay);
    }
}

// Main menu: calm, 16 bars at 92 BPM in C major (about 42 s): the theme, the theme
// with a melody, a turn to D minor, and the theme again higher; arpeggios vary by bar.
ClipPtr MakeMusicMainMenu() {
    constexpr Chord THEME[] = {
        {36, {60, 64, 67, 71}},  // Cmaj7
        {45, {57, 60, 64, 67}},  // Am7
        {41, {57, 60, 64, 65}},  // Fmaj7
        {43, {55, 59, 62, 67}},  // G
    };
    constexpr Chord TURN[] = {
        {38, {57, 60, 62, 65}},  // Dm7
        {43, {55, 59, 62, 65}},  // G7
        {40, {55, 59, 62, 64}},  // Em7
        {45, {55, 57, 60, 64}},  // Am7, then the theme comes back
    };
    constexpr int BARS = 16;
    Bed bed(92.0, BARS * 4, 0x4D41u);
    Dice dice(0x4D41u);
    int last = 76;
    for (int bar = 0; bar < BARS; ++bar) {
        const int section = bar / 4;
        const Chord& c = section == 2 ? TURN[bar % 4] : THEME[bar % 4];
        const double at = bar * 4.0;
        for (int tone : c.tones) bed.Pad(at, 3.7, tone, section == 2 ? 0.13f : 0.16f);
        bed.Bass(at, 2.8, c.bass, 0.45f);
        if (section == 2) bed.Bass(at + 3.0, 0.9, c.bass + 7, 0.3f);
        const int (&arp)[8] = ARPS[section == 0 ? 0 : dice.Below(ARP_COUNT)];
        const int lift = section == 3 ? 24 : 12;
        const int stride = (section == 2 && bar % 2 == 1) ? 2 : 1; // the turn breathes: half the notes
        for (int step = 0; step < 8; step += stride)
            bed.Pluck(at + step * 0.5, c.tones[arp[step]] + lift, section == 3 ? 0.16f : 0.22f, 0.35);
        if (section >= 1) Melody(bed, dice, c, at, 12, 0.17f, 0.7, last);
    }
    return ToClip("music_mainmenu", BED_RATE, bed.Output(), 0.7f);
}

// Selection screens: brighter and a little quicker, 16 bars at 116 BPM (about 33 s),
// the six-bar round twice with changing arpeggios, then a four-bar lift to the relative minor.
ClipPtr MakeMusicSelection() {
    constexpr Chord ROUND[] = {
        {41, {60, 65, 69, 72}},  // F
        {43, {59, 62, 67, 71}},  // G
        {40, {59, 64, 67, 71}},  // Em
        {45, {60, 64, 69, 72}},  // Am
        {41, {60, 65, 69, 72}},  // F
        {43, {59, 62, 65, 67}},  // G7
    };
    constexpr Chord LIFT[] = {
        {38, {57, 62, 65, 69}},  // Dm
        {45, {57, 60, 64, 69}},  // Am
        {46, {58, 62, 65, 70}},  // Bb
        {43, {59, 62, 65, 67}},  // G7, leading back round to F
    };
    constexpr int BARS = 16;
    Bed bed(116.0, BARS * 4, 0x5E1Eu);
    Dice dice(0x5E1Eu);
    int last = 77;
    for (int bar = 0; bar < BARS; ++bar) {
        const bool bLift = bar >= 12;
        const Chord& c = bLift ? LIFT[bar - 12] : ROUND[bar % 6];
        const double at = bar * 4.0;
        for (int tone : c.tones) bed.Pad(at, 3.8, tone, 0.12f);
        bed.Bass(at, 1.6, c.bass, 0.4f);
        bed.Bass(at + 2.0, 1.6, c.bass + (bLift ? 12 : 7), 0.32f);
        const int (&arp)[8] = ARPS[bar < 6 ? 1 : dice.Below(ARP_COUNT)];
        for (int step = 0; step < 8; ++step) bed.Pluck(at + step * 0.5, c.tones[arp[step]] + 12, 0.2f, 0.22);
        if (bar >= 6) Melody(bed, dice, c, at, bLift ? 24 : 12, 0.15f, 0.45, last);
    }
    return ToClip("music_selection", BED_RATE, bed.Output(), 0.7f);
}

// In the run: driving, 20 bars at 128 BPM in A minor with a soft beat (37.5 s): an
// intro without the hat, the groove, the groove an octave up with a melody, a
// breakdown on pads and bass, and the groove back with fills.
ClipPtr MakeMusicGameplay() {
    constexpr Chord CHORDS[] = {
        {45, {57, 60, 64, 69}},  // Am
        {41, {57, 60, 65, 69}},  // F
        {36, {55, 60, 64, 67}},  // C
        {43, {55, 59, 62, 67}},  // G
    };
    constexpr Chord BREAK[] = {
        {38, {57, 62, 65, 69}},  // Dm
        {41, {57, 60, 65, 69}},  // F
        {43, {55, 59, 62, 67}},  // G
        {40, {56, 59, 64, 68}},  // E, back into A minor
    };
    constexpr int BARS = 20;
    Bed bed(128.0, BARS * 4, 0x6A3Eu);
    Dice dice(0x6A3Eu);
    constexpr int ARP[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    int last = 76;
    for (int bar = 0; bar < BARS; ++bar) {
        const int section = bar / 4; // intro, groove, lift, breakdown, return
        const bool bBreak = section == 3;
        const Chord& c = bBreak ? BREAK[bar % 4] : CHORDS[bar % 4];
        const double at = bar * 4.0;
        for (int tone : c.tones) bed.Pad(at, 3.9, tone, bBreak ? 0.13f : 0.08f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (bBreak && eighth % 2 == 1) continue;
            bed.Bass(at + eighth * 0.5, bBreak ? 0.9 : 0.4, c.bass + (eighth % 4 == 3 ? 12 : 0), 0.32f);
        }
        if (!bBreak) {
            const int lift = section == 2 ? 12 : 0;
            const int shift = section == 4 ? dice.Below(4) : 0; // the return rotates the pattern
            for (int step = 0; step < 16; ++step)
                bed.Pluck(at + step * 0.25, c.tones[ARP[(step + shift * 4) % 16]] + lift, 0.12f, 0.14);
        } else {
            for (int step = 0; step < 4; ++step) bed.Pluck(at + step, c.tones[ARPS[bar % ARP_COUNT][step]] + 12, 0.14f, 0.4);
        }
        if (section == 2 || section == 4) Melody(bed, dice, c, at, 12, 0.13f, 0.3, last);
        for (int beat = 0; beat < 4; ++beat) {
            if (bBreak && beat != 0) continue;
            bed.Kick(at + beat, beat % 2 == 0 ? 0.55f : 0.4f);
            if (section > 0 && !bBreak) bed.Hat(at + beat + 0.5, 0.1f);
        }
        // A fill of quick hats at the end of a phrase, now and then.
        if (section > 0 && bar % 4 == 3 && dice.Chance(70))
            for (int k = 0; k < 4; ++k) bed.Hat(at + 3.0 + k * 0.25, 0.07f + 0.01f * k);
    }
    return ToClip("music_gameplay", BED_RATE, bed.Output(), 0.7f);
}

// Game over: slow and wistful, 10 bars at 72 BPM (about 33 s): the lament, the lament
// with a melody, and a two-bar ending that resolves back into A minor.
ClipPtr MakeMusicGameOver() {
    constexpr Chord CHORDS[] = {
        {45, {57, 60, 64, 69}},  // Am
        {38, {57, 62, 65, 69}},  // Dm
        {41, {57, 60, 64, 65}},  // Fmaj7
        {40, {56, 59, 64, 68}},  // E
    };
    constexpr Chord ENDING[] = {
        {38, {57, 62, 65, 69}},  // Dm
        {40, {56, 59, 62, 64}},  // E7
    };
    constexpr int BARS = 10;
    Bed bed(72.0, BARS * 4, 0x6A0Eu);
    Dice dice(0x6A0Eu);
    constexpr int ARP[] = {0, 2, 3, 1};
    int last = 72;
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = bar >= 8 ? ENDING[bar - 8] : CHORDS[bar % 4];
        const double at = bar * 4.0;
        for (int tone : c.tones) bed.Pad(at, 3.6, tone, 0.17f);
        bed.Bass(at, 3.5, c.bass, 0.4f);
        const int (&arp)[8] = ARPS[dice.Below(ARP_COUNT)];
        for (int step = 0; step < 4; ++step)
            bed.Pluck(at + step, c.tones[bar < 4 ? ARP[step] : arp[step]] + 12, 0.2f, 0.5);
        if (bar >= 4) Melody(bed, dice, c, at, 12, 0.15f, 0.8, last);
    }
    return ToClip("music_gameover", BED_RATE, bed.Output(), 0.65f);
}


// ---------------------------------------------------------------------------
// Run screens: take-off grades, countdown, stars, confetti, the score bar

// A soft sine blip with a few harmonics, for the screens' short cues.
void AddBlip(Buffer& b, int rate, double startSeconds, double seconds, double hz, float amp) {
    const int begin = Samples(startSeconds, rate);
    const int length = std::min<int>(Samples(seconds, rate), static_cast<int>(b.size()) - begin);
    Osc f1(hz, rate), f2(hz * 2.0, rate), f3(hz * 3.0, rate);
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double release = std::min(1.0, (length - i) / (0.015 * rate));
        const float env = AttackDecay(t, 0.004, seconds * 0.45) * static_cast<float>(release);
        b[begin + i] += amp * env * (f1.Next() + 0.3f * f2.Next() + 0.12f * f3.Next());
    }
}

ClipPtr MakeArpeggio(const char* name, std::initializer_list<int> notes, double step, double each, float peak) {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(step * static_cast<double>(notes.size()) + each + 0.05, rate)), 0.0f);
    int k = 0;
    for (int note : notes) AddBlip(b, rate, step * k++, each, MidiHz(note), 1.0f);
    FadeTail(b, 0.02, rate);
    return ToClip(name, rate, b, peak);
}

// A sinking buzz: the take-off missed.
ClipPtr MakePopupMiss() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.42, rate)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 330.0 * std::pow(0.5, t / 0.4);
        const float env = AttackDecay(t, 0.006, 0.16);
        const double saw = 2.0 * (phase / TWO_PI - std::floor(phase / TWO_PI + 0.5));
        b[i] = env * static_cast<float>(0.6 * std::sin(phase) + 0.3 * saw);
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.03, rate);
    return ToClip("popup_miss", rate, b, 0.55f);
}

// A shield bursting on a hazard: a glassy crack with a bright ring over it.
ClipPtr MakeShieldBreak() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.5, rate)), 0.0f);
    Noise noise(0x5B1Du);
    Svf glass;
    glass.Set(4200.0, 4.0, rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float crack = AttackDecay(t, 0.0005, 0.05) * glass.Process(noise.Next()).band * 2.2f;
        const float ring = AttackDecay(t, 0.002, 0.18) * static_cast<float>(0.35 * std::sin(TWO_PI * 1760.0 * t) +
                                                                       0.25 * std::sin(TWO_PI * 2637.0 * t));
        b[i] = crack + ring;
    }
    FadeTail(b, 0.05, rate);
    return ToClip("shield_break", rate, b, 0.7f);
}

// A countdown number's tick, and the bright "go" of the last one.
ClipPtr MakeCountdownTick() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.22, rate)), 0.0f);
    AddBlip(b, rate, 0.0, 0.16, MidiHz(76), 1.0f);  // E5
    FadeTail(b, 0.02, rate);
    return ToClip("countdown", rate, b, 0.6f);
}

ClipPtr MakeCountdownGo() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.6, rate)), 0.0f);
    AddBlip(b, rate, 0.0, 0.5, MidiHz(88), 1.0f);   // E6
    AddBlip(b, rate, 0.0, 0.5, MidiHz(83), 0.6f);   // B5
    FadeTail(b, 0.05, rate);
    return ToClip("countdown_go", rate, b, 0.6f);
}

// The second-chance countdown: a dry tick once a second (looped).
ClipPtr MakeTickLoop() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(1.0, rate)), 0.0f);
    AddBlip(b, rate, 0.0, 0.06, 1760.0, 1.0f);
    return ToClip("tick_loop", rate, b, 0.45f);
}

// A rising hum for the score bar; its pitch follows the bar (looped).
ClipPtr MakeScoreBar() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.5, rate)), 0.0f);
    Osc a(440.0, rate), c(660.0, rate), d(880.0, rate);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = a.Next() + 0.35f * c.Next() + 0.15f * d.Next();
    return ToClip("scorebar", rate, b, 0.35f);
}

// A little crowd "whoo": a rising vowel-ish tone with breath.
ClipPtr MakeCheer() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.6, rate)), 0.0f);
    Noise noise(0xCEE5u);
    Svf formant;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 380.0 + 220.0 * std::min(1.0, t / 0.25);
        formant.Set(900.0 + 500.0 * std::min(1.0, t / 0.3), 2.0, rate);
        const float env = AttackDecay(t, 0.04, 0.25);
        const float voice = static_cast<float>(std::sin(phase) + 0.4 * std::sin(2.0 * phase));
        b[i] = env * (0.7f * voice + 0.4f * formant.Process(noise.Next()).band);
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.05, rate);
    return ToClip("cheer", rate, b, 0.5f);
}

// ---------------------------------------------------------------------------
// Slalom

// The notes a slalom streak climbs, one per flag: a major pentatonic run from C5.
constexpr int SLALOM_NOTES[] = {72, 74, 76, 79, 81, 84, 86, 88};
constexpr const char* SLALOM_NOTE_NAMES[] = {"slalom_note_1", "slalom_note_2", "slalom_note_3", "slalom_note_4",
                                             "slalom_note_5", "slalom_note_6", "slalom_note_7", "slalom_note_8"};

// A bell on the streak's note with its fifth above, and a brush of snow as the pole goes by.
ClipPtr MakeSlalomNote(int step) {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.5, rate)), 0.0f);
    const double hz = MidiHz(SLALOM_NOTES[step]);
    AddPing(b, rate, 0.0, hz, 0.9f);
    AddPing(b, rate, 0.015, hz * 1.5, 0.3f);
    Noise noise(0x51A1u + static_cast<std::uint32_t>(step));
    Svf brush;
    brush.Set(3500.0, 0.8, rate);
    const int swish = Samples(0.08, rate);
    for (int i = 0; i < swish; ++i) {
        const double t = static_cast<double>(i) / rate;
        b[static_cast<std::size_t>(i)] += 0.25f * AttackDecay(t, 0.004, 0.03) * brush.Process(noise.Next()).high;
    }
    FadeTail(b, 0.04, rate);
    return ToClip(SLALOM_NOTE_NAMES[step], rate, b, 0.55f);
}

// Recipes take no arguments: one instance per note.
template <int STEP>
ClipPtr MakeSlalomNoteAt() {
    static_assert(STEP >= 0 && STEP < static_cast<int>(std::size(SLALOM_NOTES)));
    return MakeSlalomNote(STEP);
}

// A missed flag: the pole's dull clack, then a sagging two-note buzz.
ClipPtr MakeSlalomMiss() {
    const int rate = EFFECT_RATE;
    Buffer b(static_cast<std::size_t>(Samples(0.5, rate)), 0.0f);
    Noise noise(0x5A1Au);
    Svf knock;
    knock.Set(700.0, 1.5, rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float clack = AttackDecay(t, 0.001, 0.025) * knock.Process(noise.Next()).band;
        const double hz = t < 0.16 ? 233.1 : 196.0 * std::pow(0.85, (t - 0.16) / 0.3);
        const double saw = 2.0 * (phase / TWO_PI - std::floor(phase / TWO_PI + 0.5));
        const float buzz = AttackDecay(t < 0.16 ? t : t - 0.16, 0.01, 0.12) * static_cast<float>(0.5 * std::sin(phase) + 0.35 * saw);
        b[i] = 1.2f * clack + buzz;
        phase += TWO_PI * hz / rate;
    }
    FadeTail(b, 0.04, rate);
    return ToClip("slalom_miss", rate, b, 0.55f);
}

} // namespace

void GameSounds::Register() {
    using Engine::ClipSynth;
    // One-shots first, then loops: the order the catalogue lists them in.
    ClipSynth::Register("ui_click", false, MakeUiClick);
    ClipSynth::Register("ui_forward", false, [] {
        Buffer b = TwoTone(660.0, 990.0);
        return ToClip("ui_forward", EFFECT_RATE, b, 0.5f);
    });
    ClipSynth::Register("ui_back", false, [] {
        Buffer b = TwoTone(880.0, 587.3);
        return ToClip("ui_back", EFFECT_RATE, b, 0.5f);
    });
    ClipSynth::Register("ui_select", false, MakeUiSelect);
    ClipSynth::Register("coin_bank", false, MakeCoinBank);
    ClipSynth::Register("coin", false, MakeCoin);
    ClipSynth::Register("jump", false, MakeJump);
    ClipSynth::Register("land", false, MakeLand);
    ClipSynth::Register("crash", false, MakeCrash);
    ClipSynth::Register("whoosh", false, MakeWhoosh);
    ClipSynth::Register("fruit", false, MakeFruit);
    ClipSynth::Register("point", false, MakePoint);
    ClipSynth::Register("powerup", false, MakePowerUp);
    ClipSynth::Register("smash", false, MakeSmash);
    ClipSynth::Register("shield_break", false, MakeShieldBreak);
    // An effect running out: three falling notes, the powerup's in reverse.
    ClipSynth::Register("effect_expire", false, [] { return MakeArpeggio("effect_expire", {79, 74, 67}, 0.07, 0.14, 0.5f); });
    ClipSynth::Register("bounce", false, MakeBounce);
    ClipSynth::Register("snow_carve", false, MakeSnowCarve);
    ClipSynth::Register("smack", false, [] { return ToClip("smack", EFFECT_RATE, Smack(110.0, 0x5AC1u), 0.8f); });
    ClipSynth::Register("smack_female", false,
                        [] { return ToClip("smack_female", EFFECT_RATE, Smack(220.0, 0x5AC2u), 0.8f); });
    ClipSynth::Register("game_over", false, MakeGameOverSting);
    ClipSynth::Register("air_spin", false, MakeAirSpin);
    ClipSynth::Register("confetti", false, MakeConfetti);
    ClipSynth::Register("second_chance", false, MakeSecondChance);
    ClipSynth::Register("snow_loop", true, MakeSnowLoop);
    ClipSynth::Register("music_mainmenu", true, MakeMusicMainMenu);
    ClipSynth::Register("music_selection", true, MakeMusicSelection);
    ClipSynth::Register("music_gameplay", true, MakeMusicGameplay);
    ClipSynth::Register("music_gameover", true, MakeMusicGameOver);
    ClipSynth::Register("popup_ok", false, [] { return MakeArpeggio("popup_ok", {72, 76}, 0.07, 0.16, 0.5f); });
    ClipSynth::Register("popup_great", false, [] { return MakeArpeggio("popup_great", {72, 76, 79}, 0.065, 0.18, 0.55f); });
    ClipSynth::Register("popup_perfect", false,
                        [] { return MakeArpeggio("popup_perfect", {72, 76, 79, 84}, 0.06, 0.24, 0.6f); });
    ClipSynth::Register("popup_miss", false, MakePopupMiss);
    ClipSynth::Register("countdown", false, MakeCountdownTick);
    ClipSynth::Register("countdown_go", false, MakeCountdownGo);
    ClipSynth::Register("tick_loop", true, MakeTickLoop);
    ClipSynth::Register("scorebar", true, MakeScoreBar);
    ClipSynth::Register("star", false, [] { return MakeArpeggio("star", {84, 91}, 0.05, 0.3, 0.55f); });
    ClipSynth::Register("cheer", false, MakeCheer);
    ClipSynth::Register("combo_sting", false, MakeComboSting);
    ClipSynth::Register(SLALOM_NOTE_NAMES[0], false, MakeSlalomNoteAt<0>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[1], false, MakeSlalomNoteAt<1>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[2], false, MakeSlalomNoteAt<2>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[3], false, MakeSlalomNoteAt<3>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[4], false, MakeSlalomNoteAt<4>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[5], false, MakeSlalomNoteAt<5>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[6], false, MakeSlalomNoteAt<6>);
    ClipSynth::Register(SLALOM_NOTE_NAMES[7], false, MakeSlalomNoteAt<7>);
    ClipSynth::Register("slalom_miss", false, MakeSlalomMiss);
}

} // namespace Frostrun
