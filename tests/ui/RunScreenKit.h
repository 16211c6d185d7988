// The screen world with what the run's screens also reach: a recording audio
// device (which clips started), the commands the screens sent, and the run's
// metrics store. Shared by the HUD, end-of-run and pause screen tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "run/GameMetrics.h"
#include "toolbox/AppState.h"
#include "toolbox/GameInit.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenTestKit.h"

namespace ScreenTest {

class RunScreenWorld : public ScreenWorld {
protected:
    void SetUp() override {
        audio = std::make_unique<Engine::AudioDevice>(std::make_unique<Engine::HeadlessAudioBackend>());
        Engine::AudioDevice::SetCurrent(audio.get());
        audio->Init();
        ScreenWorld::SetUp();
        Frostrun::ScreenCommand::SetSink([this](Frostrun::AppCommand c) { commands.push_back(c); });
        metrics = std::make_unique<Frostrun::GameMetrics>(nullptr, &gameInit);
        // The interface sounds, as the game scene's sound bank plays them.
        Engine::GameObject* sounds = GetScene().CreateGameObject("UISounds");
        sounds->AddComponent<Engine::AudioSource>();
        bank = sounds->AddComponent<Frostrun::SoundBank>();
        using FX = Frostrun::SoundBank::SoundFX;
        const std::pair<FX, const char*> clips[] = {{FX::UI_FORWARD, "synth:ui_forward"}, {FX::UI_BACK, "synth:ui_back"},
                                                    {FX::UI_SELECT, "synth:ui_select"}, {FX::UI_BANK_COINS, "synth:coin_bank"}};
        for (const auto& [fx, clip] : clips) bank->AddSound(fx, Engine::AudioSource::LoadClip(clip));
        Frostrun::ScreenCommand::SetSoundBank(bank);
    }
    void TearDown() override {
        Frostrun::ScreenCommand::SetSink(nullptr);
        Frostrun::ScreenCommand::SetSoundBank(nullptr);
        ScreenWorld::TearDown();
        Engine::AudioDevice::SetCurrent(nullptr);
        audio.reset();
    }

    // How often a clip started since the last ClearSounds.
    int Started(const std::string& clip) const {
        int n = 0;
        for (const Engine::PlayRecord& r : audio->Headless()->Records())
            n += r.kind == Engine::PlayRecord::Kind::Start && r.clipName == clip;
        return n;
    }
    void ClearSounds() { audio->Headless()->ClearRecords(); }

    std::unique_ptr<Engine::AudioDevice> audio;
    std::vector<Frostrun::AppCommand> commands;
    Frostrun::GameInit gameInit;
    std::unique_ptr<Frostrun::GameMetrics> metrics;
    Frostrun::SoundBank* bank = nullptr;
};

} // namespace ScreenTest
