/*
 * Exercises an audio backend that plays nothing aloud but follows its voices on a clock that
 * Update moves, so the tests need no real time. Each test gets a freshly opened backend and a
 * half-second clip, starts voices, steps the clock by hand and then asks which voices still play,
 * where they are, and what was recorded. Records hold starts and explicit stops in order, and
 * outlive both the voices and a Shutdown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudioBackend.h"

using Engine::AudioClip;
using Engine::AudioGroup;
using Engine::BackendVoiceId;
using Engine::HeadlessAudioBackend;
using Engine::PlayRecord;
using Engine::VoiceParams;

namespace {

// Half a second of a constant level at 1000 frames per second.
std::shared_ptr<const AudioClip> HalfSecondClip(const char* name) {
    // 500 mono frames at 1000 per second give the half second that the times in these tests build
    // on.
    return AudioClip::FromFloat(name, 1000, 1, std::vector<float>(500, 0.25f));
}

// Advances in whole steps of dt, so a span that is no multiple of dt is overshot. The 1e-9 absorbs
// rounding: 0.25 s at 1/60 is 15 steps, and a sum just short of 0.25 would otherwise add a
// sixteenth.
void Step(HeadlessAudioBackend& backend, double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) backend.Update(dt);
}

} // namespace

class FreshBackend : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a backend that did not open.
    void SetUp() override { ASSERT_TRUE(backend.Init()); }
    HeadlessAudioBackend backend;
    std::shared_ptr<const AudioClip> clip = HalfSecondClip("tick");
};

TEST_F(FreshBackend, RecordsStartsAndStopsWithTheirMoment) {
    const BackendVoiceId music = backend.StartVoice(*clip, VoiceParams{0.5f, 1.0f, true, AudioGroup::Music});
    Step(backend, 0.25);
    const BackendVoiceId click = backend.StartVoice(*clip, VoiceParams{0.8f, 1.0f, false, AudioGroup::SFX});
    // Changing the gain leaves no record of its own, hence three records below: two starts and a
    // stop.
    backend.SetVoiceGain(music, 0.125f);
    backend.StopVoice(music);
    ASSERT_NE(music, 0u);
    ASSERT_NE(click, 0u);
    EXPECT_NE(music, click);

    const std::vector<PlayRecord>& r = backend.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, PlayRecord::Kind::Start);
    EXPECT_EQ(r[0].clipName, "tick");
    EXPECT_EQ(r[0].group, "Music");
    EXPECT_FLOAT_EQ(r[0].gain, 0.5f);
    EXPECT_TRUE(r[0].bLoop);
    EXPECT_DOUBLE_EQ(r[0].time, 0.0);

    EXPECT_EQ(r[1].kind, PlayRecord::Kind::Start);
    EXPECT_EQ(r[1].group, "SFX");
    EXPECT_FALSE(r[1].bLoop);
    EXPECT_NEAR(r[1].time, 0.25, 1e-9);

    EXPECT_EQ(r[2].kind, PlayRecord::Kind::Stop);
    EXPECT_EQ(r[2].group, "Music");
    EXPECT_FLOAT_EQ(r[2].gain, 0.125f) << "a stop records the gain the voice had then";
    EXPECT_NEAR(r[2].time, 0.25, 1e-9);

    backend.ClearRecords();
    EXPECT_TRUE(backend.Records().empty());
    EXPECT_TRUE(backend.IsVoicePlaying(click)) << "clearing records leaves voices alone";
}

TEST_F(FreshBackend, OneShotEndsAfterItsLengthLoopKeepsPlaying) {
    struct Case {
        const char* name;
        float pitch;
        double stillPlayingAt;  // seconds
        double finishedBy;      // seconds
    };
    // A one-shot lasts its length divided by its pitch: 0.5 / 2 is 0.25 s and 0.5 / 0.5 is 1 s.
    // The two times lie a few steps to either side of that end.
    const Case cases[] = {
        {"normal pitch", 1.0f, 0.48, 0.52},
        {"double pitch plays in half the time", 2.0f, 0.23, 0.27},
        {"half pitch takes twice as long", 0.5f, 0.97, 1.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again drops the loop left over from the case before; otherwise the count of
        // playing voices at the end would be 2.
        ASSERT_TRUE(backend.Init());
        const BackendVoiceId shot = backend.StartVoice(*clip, VoiceParams{1.0f, c.pitch, false, AudioGroup::SFX});
        const BackendVoiceId loop = backend.StartVoice(*clip, VoiceParams{1.0f, c.pitch, true, AudioGroup::SnowLoop});
        const double dt = 0.01;
        Step(backend, c.stillPlayingAt, dt);
        EXPECT_TRUE(backend.IsVoicePlaying(shot));
        Step(backend, c.finishedBy - c.stillPlayingAt, dt);
        EXPECT_FALSE(backend.IsVoicePlaying(shot));
        EXPECT_FALSE(backend.VoicePositionSeconds(shot).has_value());
        Step(backend, 5.0, dt);
        EXPECT_TRUE(backend.IsVoicePlaying(loop));
        EXPECT_EQ(backend.PlayingVoiceCount(), 1);
    }
}

TEST_F(FreshBackend, LoopPositionWrapsAroundTheClip) {
    const BackendVoiceId loop = backend.StartVoice(*clip, VoiceParams{1.0f, 1.0f, true, AudioGroup::Music});
    backend.Update(0.3);
    ASSERT_TRUE(backend.VoicePositionSeconds(loop).has_value());
    EXPECT_NEAR(*backend.VoicePositionSeconds(loop), 0.3, 1e-9);
    // 0.3 + 0.3 is 0.6, which wraps once past the 0.5 s clip to 0.1.
    backend.Update(0.3);
    EXPECT_NEAR(*backend.VoicePositionSeconds(loop), 0.1, 1e-9);
    // One update may pass the end more than once: 0.1 + 1.05 is 1.15, less two clip lengths is
    // 0.15.
    backend.Update(1.05);
    EXPECT_NEAR(*backend.VoicePositionSeconds(loop), 0.15, 1e-9);
}

TEST_F(FreshBackend, StoppingWhatIsNotPlayingIsNotRecorded) {
    const BackendVoiceId shot = backend.StartVoice(*clip, VoiceParams{});
    Step(backend, 1.0);
    ASSERT_FALSE(backend.IsVoicePlaying(shot));
    backend.StopVoice(shot);
    backend.StopVoice(0);
    backend.StopVoice(9999);
    backend.SetVoiceGain(9999, 0.5f);
    // Only the start is there: a one-shot that runs out by itself is not recorded as a stop
    // either.
    ASSERT_EQ(backend.Records().size(), 1u);
    EXPECT_EQ(backend.Records()[0].kind, PlayRecord::Kind::Start);
    EXPECT_FALSE(backend.IsVoicePlaying(0));
}

TEST_F(FreshBackend, ShutdownDropsVoicesAndInitRestartsTheClock) {
    const BackendVoiceId loop = backend.StartVoice(*clip, VoiceParams{1.0f, 1.0f, true, AudioGroup::Music});
    backend.Update(2.0);
    backend.Shutdown();
    EXPECT_FALSE(backend.IsVoicePlaying(loop));
    EXPECT_EQ(backend.Records().size(), 1u);
    ASSERT_TRUE(backend.Init());
    EXPECT_EQ(backend.Time(), 0.0);
    // Numbering carries on across Shutdown and Init, so an id kept from before cannot name a new
    // voice.
    EXPECT_NE(backend.StartVoice(*clip, VoiceParams{}), loop) << "ids are not reused";
}
