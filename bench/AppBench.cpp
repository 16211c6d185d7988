// The application spine: an idle main-menu frame, a screen command, and the
// whole headless start-up of the game binary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/GameComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "platform/CurlHttpClient.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"

namespace {

// Owns the services and the runtime of a game without a window. AppServices and AudioDevice are
// given plain pointers into this object, so it has to outlive their use, and two of these must not
// be alive at once because they would share those globals and the same folder.
struct HeadlessGame {
    std::string root;
    // Passing true keeps what is already in the data folder, which lets a caller lay out a cache
    // before the game starts.
    explicit HeadlessGame(bool bKeepFolder) : HeadlessGame(bKeepFolder, 0) {}
    std::unique_ptr<Frostrun::Platform::DiskDataFolder> data;
    std::unique_ptr<Frostrun::Platform::JsonPreferenceStore> prefs;
    std::unique_ptr<Engine::AudioDevice> audio;
    Frostrun::Platform::CurlHttpClient http;
    std::unique_ptr<Engine::Runtime> runtime;

    HeadlessGame() : HeadlessGame(false, 0) {}
    // The other constructors delegate here. The unnamed int is not used; it only gives this
    // overload a signature of its own.
    HeadlessGame(bool bKeepFolder, int) {
        Engine::Log::SetPrintToStderr(false);
        root = (std::filesystem::temp_directory_path() / "frostrun-bench").string();
        if (!bKeepFolder) std::filesystem::remove_all(root);
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        // The preference store is built on the data folder, so the folder comes first; as the
        // earlier member it is also destroyed later.
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(root);
        prefs = std::make_unique<Frostrun::Platform::JsonPreferenceStore>(*data);
        audio = std::make_unique<Engine::AudioDevice>(nullptr);
        Engine::AudioDevice::SetCurrent(audio.get());
        audio->Init();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        // Nothing listens on the discard port: the manifest request fails at once.
        Frostrun::AppServices::Current() = {.runtime = runtime.get(),
                                            .dataFolder = data.get(),
                                            .prefs = prefs.get(),
                                            .audio = audio.get(),
                                            .http = &http,
                                            .seed = 1u,
                                            .serverUrl = "http://127.0.0.1:9/",
                                            .probeUrl = {}};
        // Component types are registered before the scene that is built from them is loaded.
        Frostrun::RegisterGameComponents();
        // The hook captures this and reads prefs, so the runtime must be gone before prefs is. The
        // destructor sees to that by resetting the runtime first.
        runtime->AddEndOfFrameHook([this] { prefs->Flush(); });
        runtime->GetScene().Load("Game");
        // Steps frames until the app object exists and has counted a data load. The limit of 10000
        // frames, about 167 s of game time at 1/60 s each, ends the wait if the load never comes,
        // so callers that depend on the data have to check for it afterwards.
        for (int i = 0; i < 10000 && (!Frostrun::AppMain::global || Frostrun::AppMain::global->DataLoadCount() == 0); ++i)
            runtime->RunFrame();
    }
    ~HeadlessGame() {
        // The runtime is torn down while the services are still reachable, since its objects may
        // use them on the way out. Only then are the global pointers cleared, before the members
        // they point to are destroyed.
        runtime.reset();
        Frostrun::AppServices::Current() = {};
        Engine::AudioDevice::SetCurrent(nullptr);
    }
};

// A data folder whose cache holds every data set, as after a full download.
void FillCache(const std::string& root) {
    // This creates the gamedata parent as well, which the copies below need.
    std::filesystem::create_directories(root + "/gamedata/levels");
    Engine::Json manifest = Engine::Json::array();
    // Each name yields one copied file and one manifest entry: "worlds" becomes
    // gamedata/worlds.json, listed with version 1 and timestamp 0. A data set added to the game's
    // download has to be added here too for the cache to stay full.
    for (const char* name : {"localization", "gameinit", "worlds", "characters", "levelassets", "tricks",
                             "pointladders", "pickups", "boosts"}) {
        std::string file = std::string(name) + ".json";
        std::filesystem::copy_file(std::string(FROSTRUN_ASSET_DIR) + "/data/" + file, root + "/gamedata/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
        manifest.push_back({{"fileName", file}, {"path", "gamedata/" + file}, {"version", 1}, {"timestamp", 0}});
    }
    // The temporary stream closes at the end of the statement, so the manifest is written out
    // before the caller starts the game.
    std::ofstream(root + "/gamedata/manifest.json") << manifest.dump();
}

// Scene load to the loaded main menu, in process: built-in data, or a full cache.
void BM_StartupToLoadedMenu(benchmark::State& state) {
    bool bCache = state.range(0) == 1;
    // This must be the same path that HeadlessGame builds for its root; otherwise the cache
    // prepared here would not be in the folder the game opens.
    std::string root = (std::filesystem::temp_directory_path() / "frostrun-bench").string();
    for (auto _ : state) {
        // Clearing the folder and filling the cache are kept out of the measured time. Doing it on
        // every pass stops files left by one start-up from changing the next.
        state.PauseTiming();
        std::filesystem::remove_all(root);
        if (bCache) FillCache(root);
        state.ResumeTiming();
        // True keeps the folder just prepared. The object is destroyed at the end of the loop
        // body, with the clock running, so the time covers the shutdown as well as the start.
        HeadlessGame game(true);
        if (!Frostrun::AppMain::global || Frostrun::AppMain::global->DataLoadCount() == 0)
            state.SkipWithError("the data did not load");
    }
    std::filesystem::remove_all(root);
    state.SetLabel(bCache ? "full cache" : "built-in data");
}
BENCHMARK(BM_StartupToLoadedMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IdleMainMenuFrame(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) game.runtime->RunFrame();
}
BENCHMARK(BM_IdleMainMenuFrame);

void BM_TriggerAppStateSelectBack(benchmark::State& state) {
    HeadlessGame game;
    Frostrun::AppMain* app = Frostrun::AppMain::global;
    // No frame is run between the commands, so only what TriggerAppState does itself is timed.
    // Each pass counts as two items.
    for (auto _ : state) {
        app->TriggerAppState(Frostrun::AppCommand::Select, true);
        app->TriggerAppState(Frostrun::AppCommand::Back, true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TriggerAppStateSelectBack);

// End to end: process start, boot scene, built-in data, main menu, quit.
void BM_HeadlessStartupToMainMenu(benchmark::State& state) {
    // The folder has a different name from the one the in-process benchmarks use, so they do not
    // disturb each other.
    std::string dir = (std::filesystem::temp_directory_path() / "frostrun-bench-startup").string();
    // Through the boot scene to the main menu; the script quits as soon as it is there.
    std::string script = (std::filesystem::temp_directory_path() / "frostrun-bench-startup.txt").string();
    std::ofstream(script) << "expect state MainMenu\n";
    std::string command = std::string(FROSTRUN_BINARY) + " --headless --server http://127.0.0.1:9/ --data-dir " + dir +
                          " --script " + script + " >/dev/null 2>&1";
    for (auto _ : state) {
        // The call blocks until the child process has ended, so a pass covers its whole life. Any
        // status other than zero is reported as a failure.
        int status = std::system(command.c_str());
        if (status != 0) state.SkipWithError("frostrun failed");
    }
    std::filesystem::remove_all(dir);
}
// A fixed count of 20 replaces the library's own choice of how many passes to run.
BENCHMARK(BM_HeadlessStartupToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
