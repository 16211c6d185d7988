#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

using Engine::AudioClip;
using Engine::ClipSynth;

namespace {

// Every case reads the sounds through the engine's registry, as the game does.
class GameSounds : public ::testing::Test {
protected:
    void SetUp() override { Frostrun::GameSounds::Register(); }
};

std::vector<float> Mono(const AudioClip& clip) {
    std::vector<float> s(clip.FrameCount());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = clip.SampleAt(i, 0);
    return s;
}

// How sharply the wave bends at sample i, reading the clip as a ring.
float Bend(const std::vector<float>& s, std::size_t i) {
    const std::size_t n = s.size();
    return std::fabs(s[(i + 1) % n] - 2.0f * s[i] + s[(i + n - 1) % n]);
}

// Loudness in three bands (bass, middle, treble) per frame of about 46 ms: a
// fingerprint that a copy of a passage matches even a few samples off the grid.
std::vector<float> BandFrames(const std::vector<float>& s, int rate) {
    constexpr std::size_t FRAME = 1024;
    auto pole = [rate](double hz) { return static_cast<float>(1.0 - std::exp(-2.0 * M_PI * hz / rate)); };
    const float kLow = pole(250.0), kMid = pole(2000.0);
    float low = 0, mid = 0;
    std::vector<float> out;
    double sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < s.size(); ++i) {
        low += kLow * (s[i] - low);
        mid += kMid * (s[i] - mid);
        const float bands[3] = {low, mid - low, s[i] - mid};
        for (int b = 0; b < 3; ++b) sum[b] += static_cast<double>(bands[b]) * bands[b];
        if ((i + 1) % FRAME == 0) {
            for (double& v : sum) {
                out.push_back(static_cast<float>(std::sqrt(v / FRAME)));
                v = 0;
            }
        }
    }
    return out;
}

// How unlike the clip is to itself moved on by `lag` samples: 0 for a copy, about 1
// for unrelated sound (every few samples are compared, over the overlap).
double Unlike(const std::vector<float>& s, std::size_t lag) {
    constexpr std::size_t STRIDE = 29;
    double diff = 0, power = 0;
    for (std::size_t i = 0; i + lag < s.size(); i += STRIDE) {
        const double a = s[i], b = s[i + lag];
        diff += (a - b) * (a - b);
        power += a * a + b * b;
    }
    return power > 0 ? diff / power : 0.0;
}

// The lag (seconds) at which the clip sounds most like a copy of itself, and how
// unlike itself it is there. The band fingerprints pick the likeliest lags (a second
// and up); the samples around each are then compared one sample step at a time.
std::pair<double, double> ClosestRepeat(const std::vector<float>& s, int rate, double maxLagSeconds) {
    constexpr std::size_t FRAME = 1024;
    constexpr std::size_t CANDIDATES = 6;
    const std::vector<float> f = BandFrames(s, rate);
    const std::size_t frames = f.size() / 3;
    const double frameSeconds = static_cast<double>(FRAME) / rate;
    std::vector<std::pair<double, std::size_t>> coarse; // fingerprint distance, lag in frames
    for (std::size_t lag = static_cast<std::size_t>(1.0 / frameSeconds); lag < frames; ++lag) {
        if (lag * frameSeconds > maxLagSeconds) break;
        double diff = 0, total = 0;
        for (std::size_t t = 0; t + lag < frames; ++t)
            for (int b = 0; b < 3; ++b) {
                diff += std::fabs(f[t * 3 + b] - f[(t + lag) * 3 + b]);
                total += f[t * 3 + b] + f[(t + lag) * 3 + b];
            }
        coarse.push_back({total > 0 ? diff / total : 0.0, lag});
    }
    std::partial_sort(coarse.begin(), coarse.begin() + std::min(CANDIDATES, coarse.size()), coarse.end());
    std::pair<double, double> best{0.0, 1e9};
    for (std::size_t k = 0; k < std::min(CANDIDATES, coarse.size()); ++k) {
        const std::size_t centre = coarse[k].second * FRAME;
        for (std::size_t lag = centre - FRAME / 2; lag <= centre + FRAME / 2; ++lag) {
            const double d = Unlike(s, lag);
            if (d < best.second) best = {static_cast<double>(lag) / rate, d};
        }
    }
    return best;
}

} // namespace

TEST_F(GameSounds, CatalogueHoldsTheGamesSounds) {
    struct Case {
        const char* name;
        bool bLoop;
    };
    const Case cases[] = {
        {"ui_click", false},      {"ui_forward", false},     {"ui_back", false},        {"ui_select", false},
        {"coin_bank", false},     {"coin", false},           {"jump", false},           {"land", false},
        {"crash", false},         {"whoosh", false},         {"snow_loop", true},       {"music_mainmenu", true},
        {"music_selection", true}, {"music_gameplay", true}, {"music_gameover", true},
        {"fruit", false},         {"point", false},          {"powerup", false},        {"smash", false},
        {"bounce", false},        {"snow_carve", false},     {"smack", false},          {"smack_female", false},
        {"game_over", false},     {"air_spin", false},       {"confetti", false},       {"second_chance", false},
        {"combo_sting", false},
        {"slalom_note_1", false}, {"slalom_note_8", false},  {"slalom_miss", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipSynth::IsLoop(c.name), c.bLoop);
        const auto listed = std::find_if(ClipSynth::Catalogue().begin(), ClipSynth::Catalogue().end(),
                                         [&](const ClipSynth::Entry& e) { return c.name == std::string(e.name); });
        ASSERT_NE(listed, ClipSynth::Catalogue().end());
        EXPECT_EQ(listed->bLoop, c.bLoop);
    }
}

TEST_F(GameSounds, UnknownNameGivesNoClip) {
    Engine::LogCapture capture;
    for (const char* name : {"", "UI_CLICK", "ui_click ", "music", "music_credits"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ClipSynth::Make(name), nullptr);
        EXPECT_FALSE(ClipSynth::IsLoop(name));
    }
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "ClipSynth: unknown sound music_credits"));
}

TEST_F(GameSounds, EverySoundIsAudibleAndUnclipped) {
    for (const ClipSynth::Entry& e : ClipSynth::Catalogue()) {
        SCOPED_TRACE(e.name);
        const auto clip = ClipSynth::Make(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_TRUE(clip->SampleRate() == 44100 || clip->SampleRate() == 22050);

        const std::vector<float> s = Mono(*clip);
        float peak = 0.0f;
        double energy = 0.0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(energy / static_cast<double>(s.size()));
        EXPECT_GT(rms, 0.02) << "too quiet to hear";
        // Headroom below full scale so a few sounds together do not clip at once.
        EXPECT_LE(peak, 0.9f);
        EXPECT_GT(peak, 0.3f);
    }
}

TEST_F(GameSounds, OneShotsAreShortAndStartAndEndOnSilence) {
    for (const ClipSynth::Entry& e : ClipSynth::Catalogue()) {
        if (e.bLoop) continue;
        SCOPED_TRACE(e.name);
        const auto clip = ClipSynth::Make(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_LE(clip->LengthSeconds(), 1.5);
        const std::vector<float> s = Mono(*clip);
        EXPECT_LE(std::fabs(s.front()), 0.01f) << "a click at the onset";
        EXPECT_LE(std::fabs(s.back()), 0.01f) << "a click at the cut-off";
    }
}

TEST_F(GameSounds, MusicBedsLastThirtyToFortyFiveSeconds) {
    for (const char* name : {"music_mainmenu", "music_selection", "music_gameplay", "music_gameover"}) {
        SCOPED_TRACE(name);
        const auto clip = ClipSynth::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->LengthSeconds(), 30.0);
        EXPECT_LE(clip->LengthSeconds(), 45.0);
    }
}

// Minutes in the menus must not hear one short phrase over and over: no stretch of a
// bed comes back like a copy within 30 s. A bed's own opening tiled to the same length
// is what the check must catch.
TEST_F(GameSounds, MusicBedsDoNotLoopOneShortPhrase) {
    constexpr double REPEAT_LIMIT = 30.0; // seconds before anything may come back
    constexpr double COPY_LIKE = 0.1;     // below this a stretch is heard as the same again
    for (const char* name : {"music_mainmenu", "music_selection", "music_gameplay", "music_gameover"}) {
        SCOPED_TRACE(name);
        const auto clip = ClipSynth::Make(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float> s = Mono(*clip);
        const int rate = clip->SampleRate();
        const auto [lag, unlike] = ClosestRepeat(s, rate, REPEAT_LIMIT);
        EXPECT_GT(unlike, COPY_LIKE) << "sounds like itself again after " << lag << " s";

        // The control: its first four seconds (a phrase) played back to back.
        std::vector<float> tiled(s.size());
        const std::size_t phrase = static_cast<std::size_t>(4.0 * rate);
        for (std::size_t i = 0; i < tiled.size(); ++i) tiled[i] = s[i % phrase];
        const auto [tiledLag, tiledUnlike] = ClosestRepeat(tiled, rate, REPEAT_LIMIT);
        EXPECT_LT(tiledUnlike, COPY_LIKE) << "a tiled phrase must be caught";
        EXPECT_LT(std::fmod(tiledLag + 0.1, 4.0), 0.2) << "found at " << tiledLag << " s, not a multiple of the phrase";
    }
}

// The join from the last sample back to the first must bend the wave no more
// sharply than almost any step inside the clip; a cut mid-note shows as a spike.
TEST_F(GameSounds, LoopsJoinWithoutASeam) {
    for (const ClipSynth::Entry& e : ClipSynth::Catalogue()) {
        if (!e.bLoop) continue;
        SCOPED_TRACE(e.name);
        const auto clip = ClipSynth::Make(e.name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float> s = Mono(*clip);
        ASSERT_GT(s.size(), 1000u);
        std::vector<float> inner;
        inner.reserve(s.size());
        for (std::size_t i = 2; i + 2 < s.size(); ++i) inner.push_back(Bend(s, i));
        std::nth_element(inner.begin(), inner.begin() + inner.size() * 99 / 100, inner.end());
        const float typical = inner[inner.size() * 99 / 100];
        const float seam = std::max(Bend(s, 0), Bend(s, s.size() - 1));
        EXPECT_LE(seam, typical) << "seam bend " << seam << " against the 99th percentile " << typical;
        EXPECT_LE(std::fabs(s.front() - s.back()), 0.1f);
    }
}

TEST_F(GameSounds, SameNameGivesTheSameSamples) {
    for (const ClipSynth::Entry& e : ClipSynth::Catalogue()) {
        SCOPED_TRACE(e.name);
        const auto first = ClipSynth::Make(e.name);
        const auto second = ClipSynth::Make(e.name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second) << "each call makes its own clip";
        ASSERT_EQ(first->Format(), second->Format());
        ASSERT_EQ(first->FrameCount(), second->FrameCount());
        EXPECT_EQ(first->SampleRate(), second->SampleRate());
        EXPECT_TRUE(std::ranges::equal(first->Int16Samples(), second->Int16Samples()));
        EXPECT_TRUE(std::ranges::equal(first->FloatSamples(), second->FloatSamples()));
    }
}

TEST_F(GameSounds, SoundsAreDistinct) {
    // A copy-paste slip that makes two names build the same sound shows here.
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const ClipSynth::Entry& e : ClipSynth::Catalogue()) clips.push_back(ClipSynth::Make(e.name));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            SCOPED_TRACE(clips[i]->Name() + " vs " + clips[j]->Name());
            const bool bSameShape = clips[i]->FrameCount() == clips[j]->FrameCount();
            const bool bSameSamples = bSameShape && Mono(*clips[i]) == Mono(*clips[j]);
            EXPECT_FALSE(bSameSamples);
        }
    }
}

TEST_F(GameSounds, SlalomNotesClimbOneStepPerFlag) {
    // Each note is the same bell scaled in pitch, so the wave crosses zero more
    // often at each step (counted past the snow brush at the start).
    auto crossingsPerSecond = [](const AudioClip& clip) {
        const std::vector<float> s = Mono(clip);
        const std::size_t begin = static_cast<std::size_t>(0.1 * clip.SampleRate());
        const std::size_t end = std::min(s.size(), static_cast<std::size_t>(0.3 * clip.SampleRate()));
        int crossings = 0;
        for (std::size_t i = begin + 1; i < end; ++i)
            if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
        return crossings / (static_cast<double>(end - begin) / clip.SampleRate());
    };
    double previous = 0.0;
    for (int step = 1; step <= 8; ++step) {
        const std::string name = "slalom_note_" + std::to_string(step);
        SCOPED_TRACE(name);
        const auto clip = ClipSynth::Make(name);
        ASSERT_NE(clip, nullptr);
        const double rate = crossingsPerSecond(*clip);
        EXPECT_GT(rate, previous * 1.04) << "at least about a whole tone above the last note";
        previous = rate;
    }
}
