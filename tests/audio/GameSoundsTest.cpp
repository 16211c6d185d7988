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

TEST_F(GameSounds, MusicBedsLastEightToSixteenSeconds) {
    for (const char* name : {"music_mainmenu", "music_selection", "music_gameplay", "music_gameover"}) {
        SCOPED_TRACE(name);
        const auto clip = ClipSynth::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->LengthSeconds(), 8.0);
        EXPECT_LE(clip->LengthSeconds(), 16.0);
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
