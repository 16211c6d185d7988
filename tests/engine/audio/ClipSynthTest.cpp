// The engine's registry of generated sounds, with recipes of the test's own:
// the engine resolves "synth:NAME" without the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"

using Engine::AudioClip;
using Engine::ClipSynth;
namespace Synth = Engine::Synth;

namespace {

// 441 samples at 44100 Hz are 10 ms, ten whole cycles of the tone.
std::shared_ptr<const AudioClip> MakeBeep() {
    Synth::Buffer b(441, 0.0f);
    Synth::Osc osc(1000.0, 44100);
    for (float& s : b) s = osc.Next();
    return Synth::ToClip("test_beep", 44100, b, 0.5f);
}

// A tenth of a second, again ten whole cycles. Its rate and length differ from MakeBeep's, so a
// test can tell from the clip which recipe ran.
std::shared_ptr<const AudioClip> MakeHum() {
    Synth::Buffer b(2205, 0.0f);
    Synth::Osc osc(100.0, 22050);
    for (float& s : b) s = osc.Next();
    return Synth::ToClip("test_hum", 22050, b, 0.25f);
}

// Index of the name in the catalogue, or -1 when it is not listed. The catalogue is held in one
// local so that both iterators belong to the same sequence.
std::ptrdiff_t CataloguePlace(std::string_view name) {
    const auto catalogue = ClipSynth::Catalogue();
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [&](const ClipSynth::Entry& e) { return name == e.name; });
    return it == catalogue.end() ? -1 : it - catalogue.begin();
}

} // namespace

// The registry is shared by the whole process and these tests never empty it. Each test therefore
// registers the names it needs, which is harmless when a name is already there because it is
// replaced in place.
TEST(ClipSynth, RegisteredRecipesAreMadeByNameAndListedInOrder) {
    ClipSynth::Register("test_beep", false, MakeBeep);
    ClipSynth::Register("test_hum", true, MakeHum);
    struct Case {
        const char* name;
        bool bLoop;
        int rate;
        std::size_t frames;
    } cases[] = {{"test_beep", false, 44100, 441}, {"test_hum", true, 22050, 2205}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipSynth::IsLoop(c.name), c.bLoop);
        const auto clip = ClipSynth::Make(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        // Must be an ASSERT: the next line uses the place as an index, and -1 would read outside
        // the catalogue.
        ASSERT_GE(CataloguePlace(c.name), 0);
        EXPECT_EQ(ClipSynth::Catalogue()[CataloguePlace(c.name)].bLoop, c.bLoop);
    }
    // Compares the two places with each other, not with fixed numbers, since other recipes may
    // already be listed.
    EXPECT_LT(CataloguePlace("test_beep"), CataloguePlace("test_hum"));
}

TEST(ClipSynth, RegisteringANameAgainReplacesItInPlace) {
    ClipSynth::Register("test_swap", false, MakeBeep);
    // A second name behind the first makes a move visible: if registering again removed the entry
    // and appended it, test_swap would land after this one.
    ClipSynth::Register("test_swap_after", false, MakeBeep);
    const std::ptrdiff_t place = CataloguePlace("test_swap");
    const std::size_t size = ClipSynth::Catalogue().size();
    // Both the loop flag and the recipe change. The clip's rate shows which recipe is in use:
    // 22050 from MakeHum, 44100 from MakeBeep.
    ClipSynth::Register("test_swap", true, MakeHum);
    EXPECT_EQ(ClipSynth::Catalogue().size(), size);
    EXPECT_EQ(CataloguePlace("test_swap"), place);
    EXPECT_TRUE(ClipSynth::IsLoop("test_swap"));
    const auto clip = ClipSynth::Make("test_swap");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 22050);
}

TEST(ClipSynth, AudioSourceResolvesSynthReferencesThroughTheRegistry) {
    ClipSynth::Register("test_beep", false, MakeBeep);
    const auto clip = Engine::AudioSource::LoadClip("synth:test_beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "test_beep");
    EXPECT_EQ(Engine::AudioSource::LoadClip("synth:test_beep"), clip) << "made once, then shared";
}

TEST(ClipSynth, UnknownNamesGiveNoClipAndAWarning) {
    ClipSynth::Register("test_beep", false, MakeBeep);
    // Names must match exactly: an empty name, another letter case and a trailing space are all
    // unknown. The warning quotes the name unaltered, so the empty one ends in a space.
    struct Case {
        const char* name;
        const char* warning;
    } cases[] = {
        {"", "ClipSynth: unknown sound "},
        {"TEST_BEEP", "ClipSynth: unknown sound TEST_BEEP"},
        {"test_beep ", "ClipSynth: unknown sound test_beep "},
        {"test_credits", "ClipSynth: unknown sound test_credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_EQ(ClipSynth::Make(c.name), nullptr);
        EXPECT_FALSE(ClipSynth::IsLoop(c.name));
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, c.warning));
    }
    // A failed load through AudioSource logs twice: the registry names the bare sound, then the
    // source names the whole reference.
    Engine::LogCapture capture;
    EXPECT_EQ(Engine::AudioSource::LoadClip("synth:test_credits"), nullptr);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "ClipSynth: unknown sound test_credits"));
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Audio clip not found: synth:test_credits"));
}

namespace {

// Atomic because the recipes count on a worker thread while the test reads from its own.
std::atomic<int> gAheadLoopMade{0};
std::atomic<int> gAheadBeepMade{0};
// Plain ids suffice as the test reads them only after LoadClip has returned the finished clip, and
// the recipe writes them before it builds that clip.
std::thread::id gAheadLoopThread;
std::thread::id gAheadBeepThread;

std::shared_ptr<const AudioClip> MakeAheadLoop() {
    gAheadLoopThread = std::this_thread::get_id();
    ++gAheadLoopMade;
    Synth::Buffer b(22050, 0.0f);
    Synth::Osc osc(220.0, 22050);
    for (float& s : b) s = osc.Next();
    return Synth::ToClip("test_ahead_loop", 22050, b, 0.5f);
}

// Has a name of its own in the registry, used by no other test here, so the count starts from
// nothing made. The clip itself still carries the name test_beep.
std::shared_ptr<const AudioClip> MakeAheadBeep() {
    gAheadBeepThread = std::this_thread::get_id();
    ++gAheadBeepMade;
    return MakeBeep();
}

} // namespace

// Reading a source's fields is what sets off the making; LoadClip then hands over that result
// instead of running the recipe on the calling thread.
TEST(ClipSynth, SourcesHaveTheirSynthClipsMadeOnAWorkerBeforeTheyPlay) {
    ClipSynth::Register("test_ahead_loop", true, MakeAheadLoop);
    ClipSynth::Register("test_ahead_beep", false, MakeAheadBeep);
    struct Case {
        const char* fields;
        const char* reference;
        std::atomic<int>* made;
        const std::thread::id* madeOn;
    } cases[] = {
        {R"({"clip": "synth:test_ahead_loop", "loop": true})", "synth:test_ahead_loop", &gAheadLoopMade, &gAheadLoopThread},
        {R"({"clip": "synth:test_ahead_beep"})", "synth:test_ahead_beep", &gAheadBeepMade, &gAheadBeepThread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        Engine::AudioSource first, second;
        first.ReadFields(*Engine::JsonReader::Parse(c.fields).value);
        // The second source reads its fields before anything asks for the clip, so it meets a
        // making that is under way or done and must join it, not start another.
        second.ReadFields(*Engine::JsonReader::Parse(c.fields).value);
        const auto clip = Engine::AudioSource::LoadClip(c.reference);
        ASSERT_NE(clip, nullptr);
        // The count and the thread are checked before the direct Make below, which can run the
        // recipe again and so change both.
        EXPECT_EQ(c.made->load(), 1) << "two sources naming it share one making";
        EXPECT_NE(*c.madeOn, std::this_thread::get_id()) << "made off the loading thread";
        EXPECT_EQ(Engine::AudioSource::LoadClip(c.reference), clip);
        // Drops the 6 characters of "synth:", leaving the bare name the registry knows.
        const auto direct = ClipSynth::Make(std::string_view(c.reference).substr(6));
        ASSERT_NE(direct, nullptr);
        // std::equal walks only the length of its first range, so the lengths have to match before
        // the samples are compared.
        ASSERT_EQ(clip->FrameCount(), direct->FrameCount());
        EXPECT_TRUE(std::equal(clip->Int16Samples().begin(), clip->Int16Samples().end(), direct->Int16Samples().begin()));
        EXPECT_TRUE(std::equal(clip->FloatSamples().begin(), clip->FloatSamples().end(), direct->FloatSamples().begin()));
    }
}
