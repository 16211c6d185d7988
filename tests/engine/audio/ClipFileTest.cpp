/*
 * Checks how sound files on disk turn into clips. The tests write small files into a temporary
 * folder, with WAV bytes built in memory by Wav and Put, then hand the paths to ClipFile::Load and
 * look at the clip, or at the null and the logged warning. The last test goes through
 * AudioSource::LoadClip instead, where names are relative to the process-wide resource root, so it
 * has to set that root and restore it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/TempFolder.h"

using Engine::ClipFile;
using Engine::LogLevel;

namespace {

// Appends the low bytes of v, least significant first, as WAV stores numbers: 22050 in 4 bytes is
// 22 56 00 00 in hex. A negative sample arrives as two's complement and is cut to its width.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A minimal PCM WAV file.
std::string Wav(int rate, int channels, int bits, const std::vector<int>& samples) {
    std::string data;
    for (int s : samples) Put(data, static_cast<std::uint32_t>(s), bits / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put(out, 36 + static_cast<std::uint32_t>(data.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * bits / 8, 4);
    Put(out, channels * bits / 8, 2);
    Put(out, bits, 2);
    out += "data";
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

} // namespace

TEST(ClipFile, WavFilesDecodeToSixteenBitAtTheirOwnRate) {
    // Samples are interleaved, so 4 values in stereo are 2 frames. 16384 / 32768 is 0.5; 8-bit WAV
    // is unsigned around 128, so 255 gives 127 / 128, about 0.99.
    struct Case { const char* name; int rate, channels, bits; std::vector<int> samples; size_t frames; float firstSample; };
    const Case cases[] = {
        {"16-bit stereo", 22050, 2, 16, {16384, static_cast<int>(0xC000), 0, 0}, 2, 0.5f},
        {"8-bit mono", 11025, 1, 8, {255, 128, 0}, 3, 0.99f},
    };
    FrostrunTest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteRaw("s.wav", Wav(c.rate, c.channels, c.bits, c.samples));
        auto clip = ClipFile::Load(folder / "s.wav", "s");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_NEAR(clip->SampleAt(0, 0), c.firstSample, 0.02f);
    }
}

TEST(ClipFile, BadFilesAreRefusedWithAWarning) {
    FrostrunTest::TempFolder folder;
    folder.WriteRaw("bad.ogg", "OggS but not really");
    folder.WriteRaw("bad.wav", "RIFF....WAVE");
    folder.WriteRaw("sound.mp3", "ID3");
    struct Case { const char* file; const char* message; };
    const Case cases[] = {{"missing.wav", "Sound file not found"},
                          {"bad.ogg", "Sound file is not Ogg Vorbis we can decode"},
                          {"bad.wav", "Sound file could not be read"},
                          {"sound.mp3", "Sound file is neither WAV nor Ogg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Engine::LogCapture capture;
        EXPECT_EQ(ClipFile::Load(folder / c.file, c.file), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.message));
    }
}

TEST(ClipFile, AudioSourcesLoadSoundFilesFromTheAssetFolder) {
    FrostrunTest::TempFolder folder;
    std::filesystem::create_directories(folder / "sounds");
    folder.WriteRaw("sounds/wind.wav", Wav(8000, 1, 16, {1000, 2000, 3000, 4000}));
    Engine::Resources::SetRoot(folder.Path());
    auto clip = Engine::AudioSource::LoadClip("sounds/wind.wav");
    auto again = Engine::AudioSource::LoadClip("sounds/wind.wav");
    // Restored before the first ASSERT, which would leave the test early with the root still on
    // the temporary folder.
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, again); // made once, shared
    EXPECT_EQ(clip->FrameCount(), 4u);
    Engine::LogCapture capture;
    EXPECT_EQ(Engine::AudioSource::LoadClip("../outside.wav"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Audio clip not found"));
}
