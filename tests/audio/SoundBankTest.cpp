/*
 * Drives the sound bank and the music controller through a real audio device and judges them by
 * the play records its headless backend keeps. The fixture registers the synthesised clips, makes
 * its own device the current one and hands out a runtime whose scene holds the objects under test.
 * One frame has to run after the components are set up and before a test calls them. From there
 * the tests mostly count Start and Stop records by clip name, or search the captured log when a
 * sound must be missing.
 */
#include <gtest/gtest.h>

#include "audio/GameSounds.h"
#include "audio/SoundBank.h"
#include "audio/sfxMusicController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using Frostrun::SoundBank;
using Frostrun::sfxMusicController;
using Engine::LogLevel;
using Engine::PlayRecord;
using Track = sfxMusicController::Track;

namespace {

class AudioScene : public ::testing::Test {
protected:
    // The fixed delta makes each RunFrame advance by the same time however fast the machine is.
    void SetUp() override {
        Frostrun::GameSounds::Register(); // the "synth:" clips the banks below name
        Engine::AudioDevice::SetCurrent(&audio);
        audio.Init();
        runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    }
    // The device is a member and dies with the fixture, so the global pointer is cleared before it
    // can dangle into the next test.
    void TearDown() override { Engine::AudioDevice::SetCurrent(nullptr); }

    // The source is added before the bank, and the fields are filled before the frame that wakes
    // the bank. The text must be valid JSON, because the parse result is dereferenced at once.
    SoundBank* MakeBank(const char* fieldsJson) {
        Engine::GameObject* go = runtime.GetScene().CreateGameObject("Sounds");
        go->AddComponent<Engine::AudioSource>();
        SoundBank* bank = go->AddComponent<SoundBank>();
        bank->ReadFields(*Engine::JsonReader::Parse(fieldsJson).value);
        runtime.RunFrame(); // Awake and Start
        return bank;
    }

    int Count(PlayRecord::Kind kind, const std::string& clip) {
        int n = 0;
        for (const auto& r : audio.Headless()->Records()) n += r.kind == kind && r.clipName == clip;
        return n;
    }

    // Declared before runtime and therefore destroyed after it: the scene's sources go while the
    // device still exists.
    Engine::AudioDevice audio{nullptr};
    Engine::Runtime runtime;
};

} // namespace

TEST_F(AudioScene, BankPlaysRegisteredSoundsThroughItsOneSource) {
    SoundBank* bank = MakeBank(R"({"sfxKeys":["UI_FORWARD","UI_SELECT"],"sfxClips":["synth:ui_forward","synth:ui_select"]})");
    bank->PlaySound(SoundBank::SoundFX::UI_FORWARD);
    bank->PlaySound(SoundBank::SoundFX::UI_SELECT); // cuts off the first
    EXPECT_EQ(Count(PlayRecord::Kind::Start, "ui_forward"), 1);
    EXPECT_EQ(Count(PlayRecord::Kind::Stop, "ui_forward"), 1);
    EXPECT_EQ(Count(PlayRecord::Kind::Start, "ui_select"), 1);
    Engine::LogCapture capture;
    bank->PlaySound(SoundBank::SoundFX::UI_BACK);
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Sound not found: UI_BACK"));
}

TEST_F(AudioScene, MismatchedDesignerListsLeaveTheBankEmpty) {
    Engine::LogCapture capture;
    // Two keys against one clip. UI_FORWARD has a partner at index 0, yet it must be missing too:
    // the whole list is refused, not just the unpaired tail.
    SoundBank* bank = MakeBank(R"({"sfxKeys":["UI_FORWARD","UI_BACK"],"sfxClips":["synth:ui_forward"]})");
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "SoundBank init: array lengths do not match!"));
    bank->PlaySound(SoundBank::SoundFX::UI_FORWARD);
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Sound not found: UI_FORWARD"));
}

TEST_F(AudioScene, NullClipIsSkippedWithoutAnError) {
    Engine::LogCapture capture;
    SoundBank* bank = MakeBank(R"({"sfxKeys":["UI_FORWARD","UI_BANK_COINS"],"sfxClips":[null,"synth:coin_bank"]})");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_FALSE(bank->HasSound(SoundBank::SoundFX::UI_FORWARD));
    EXPECT_TRUE(bank->HasSound(SoundBank::SoundFX::UI_BANK_COINS));
}

TEST_F(AudioScene, OneTrackPlaysAtATime) {
    Engine::GameObject* root = runtime.GetScene().CreateGameObject("Music");
    sfxMusicController* music = root->AddComponent<sfxMusicController>();
    const char* clips[] = {"synth:music_mainmenu", "synth:music_gameplay", "synth:music_gameover",
                           "synth:music_selection"};
    for (int i = 0; i < 4; ++i) {
        Engine::AudioSource* source =
            runtime.GetScene().CreateGameObject(std::string("Track") + std::to_string(i), root)->AddComponent<Engine::AudioSource>();
        source->SetClip(Engine::AudioSource::LoadClip(clips[i]));
        source->SetLoop(true);
        // Index i becomes track value i + 1, so the order of clips[] has to follow the enum's
        // values.
        music->SetTrackSource(static_cast<Track>(i + 1), source);
    }
    runtime.RunFrame();

    music->playTrack(Track::MainMenu);
    runtime.RunFrame();
    music->playTrack(Track::MainMenu); // already playing: neither restarted nor stopped
    EXPECT_EQ(Count(PlayRecord::Kind::Start, "music_mainmenu"), 1);
    EXPECT_EQ(Count(PlayRecord::Kind::Stop, "music_mainmenu"), 0);

    music->playTrack(Track::GamePlay);
    EXPECT_EQ(Count(PlayRecord::Kind::Stop, "music_mainmenu"), 1);
    EXPECT_EQ(music->CurrentTrack(), Track::GamePlay);

    music->StopAllTracks();
    EXPECT_EQ(music->CurrentTrack(), Track::NONE);
    music->playTrack(Track::GamePlay); // after a stop the same track starts again
    // Two starts in total: the switch from the menu track and the one after the stop.
    EXPECT_EQ(Count(PlayRecord::Kind::Start, "music_gameplay"), 2);

    music->playTrack(Track::NONE);
    EXPECT_EQ(audio.Headless()->PlayingVoiceCount(), 0);
}
