// A running game scene in-process: a temporary data folder, preferences (the
// JSON store, or a test's double), the recording audio device, the HTTP client (curl, or a test's double), recording
// notifications and URL opener, and the game scene, stepped at a fixed delta.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/GameComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "platform/CurlHttpClient.h"
#include "platform/DeviceInfo.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/RecordingNotifications.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/TempFolder.h"

namespace FrostrunTest {

class GameScene : public ::testing::Test {
protected:
    // Tests may prepare files in `folder` before calling Boot.
    void Boot(const char* language = "en_US") {
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        device.SetLanguageOverride(language);
        Frostrun::Platform::DeviceInfo::SetCurrent(&device);
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(folder.Path());
        if (!prefsDouble) prefs = std::make_unique<Frostrun::Platform::JsonPreferenceStore>(*data);
        audio = std::make_unique<Engine::AudioDevice>(std::make_unique<Engine::HeadlessAudioBackend>());
        Engine::AudioDevice::SetCurrent(audio.get());
        audio->Init();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        curl = std::make_unique<Frostrun::Platform::CurlHttpClient>(
            Frostrun::Platform::CurlHttpClient::Settings::WithTotalTimeout(netTimeoutSeconds));
        Frostrun::AppServices::Current() = {.runtime = runtime.get(),
                                            .dataFolder = data.get(),
                                            .prefs = prefsDouble ? prefsDouble : prefs.get(),
                                            .audio = audio.get(),
                                            .http = http ? http : curl.get(),
                                            .notifications = &notifications,
                                            .urlOpener = &urlOpener,
                                            .clock = clock,
                                            .adverts = adverts,
                                            .gameServices = gameServices,
                                            .analytics = analytics,
                                            .seed = 1u,
                                            .serverUrl = serverUrl,
                                            .probeUrl = {}};
        Frostrun::RegisterGameComponents();
        ASSERT_TRUE(runtime->GetScene().Load("Game"));
        Step(1);
        app = Frostrun::AppMain::global;
        ASSERT_NE(app, nullptr);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime->RunFrame();
    }

    void TearDown() override {
        runtime.reset();
        Frostrun::AppServices::Current() = {};
        curl.reset();
        Engine::AudioDevice::SetCurrent(nullptr);
        audio.reset();
        Frostrun::Platform::DeviceInfo::SetCurrent(nullptr);
    }

    Engine::HeadlessAudioBackend& Recorder() { return *audio->Headless(); }

    TempFolder folder;
    std::string serverUrl = "http://127.0.0.1:9/"; // nothing listens there: no server unless a test sets one
    double netTimeoutSeconds = 2;
    Frostrun::Platform::HttpClient* http = nullptr;        // set before Boot to hand in a double; null: curl
    const Frostrun::Platform::WallClock* clock = nullptr;  // set before Boot; null: the system clock
    Frostrun::Platform::PreferenceStore* prefsDouble = nullptr; // set before Boot to hand in a double; null: `prefs`
    Frostrun::Platform::AdvertService* adverts = nullptr;   // set before Boot to hand in a double; null: no adverts
    Frostrun::Platform::GameServices* gameServices = nullptr;   // set before Boot; null: no game service
    Frostrun::Platform::AnalyticsSink* analytics = nullptr;     // set before Boot; null: telemetry dropped
    FrostrunTest::RecordingNotifications notifications;
    FrostrunTest::RecordingUrlOpener urlOpener;
    Frostrun::Platform::DeviceInfo device;
    std::unique_ptr<Frostrun::Platform::DiskDataFolder> data;
    std::unique_ptr<Frostrun::Platform::JsonPreferenceStore> prefs; // the JSON store over `folder`; null with a double
    std::unique_ptr<Engine::AudioDevice> audio;
    std::unique_ptr<Frostrun::Platform::CurlHttpClient> curl;
    std::unique_ptr<Engine::Runtime> runtime;
    Frostrun::AppMain* app = nullptr;
};

} // namespace FrostrunTest
