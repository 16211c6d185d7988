// The application spine: an idle main-menu frame, a screen command, and the
// whole headless start-up of the game binary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/GameComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

struct HeadlessGame {
    std::string root;
    std::unique_ptr<Frostrun::Platform::DataFolder> data;
    std::unique_ptr<Frostrun::Platform::PreferenceStore> prefs;
    std::unique_ptr<Engine::AudioDevice> audio;
    std::unique_ptr<Engine::Runtime> runtime;

    HeadlessGame() {
        Engine::Log::SetPrintToStderr(false);
        root = (std::filesystem::temp_directory_path() / "frostrun-bench").string();
        std::filesystem::remove_all(root);
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        data = std::make_unique<Frostrun::Platform::DataFolder>(root);
        prefs = std::make_unique<Frostrun::Platform::PreferenceStore>(*data);
        audio = std::make_unique<Engine::AudioDevice>(nullptr);
        Engine::AudioDevice::SetCurrent(audio.get());
        audio->Init();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Frostrun::AppServices::Current() = {runtime.get(), data.get(), prefs.get(), audio.get(), 1u, {}, {}, 0};
        Frostrun::RegisterGameComponents();
        runtime->AddEndOfFrameHook([this] { prefs->Flush(); });
        runtime->GetScene().Load("Game");
        for (int i = 0; i < 10; ++i) runtime->RunFrame();
    }
    ~HeadlessGame() {
        runtime.reset();
        Frostrun::AppServices::Current() = {};
        Engine::AudioDevice::SetCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
};

void BM_IdleMainMenuFrame(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) game.runtime->RunFrame();
}
BENCHMARK(BM_IdleMainMenuFrame);

void BM_TriggerAppStateSelectBack(benchmark::State& state) {
    HeadlessGame game;
    Frostrun::AppMain* app = Frostrun::AppMain::global;
    for (auto _ : state) {
        app->TriggerAppState(Frostrun::AppCommand::Select, true);
        app->TriggerAppState(Frostrun::AppCommand::Back, true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TriggerAppStateSelectBack);

// End to end: process start, built-in data, first frame, quit.
void BM_HeadlessStartupOneFrame(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "frostrun-bench-startup").string();
    std::string command = std::string(FROSTRUN_BINARY) + " --headless --frames 1 --data-dir " + dir + " 2>/dev/null";
    for (auto _ : state) {
        int status = std::system(command.c_str());
        if (status != 0) state.SkipWithError("frostrun failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartupOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
