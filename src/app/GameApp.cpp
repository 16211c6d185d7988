#include "app/GameApp.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/GameComponents.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/AllocationCounter.h"
#include "engine/host/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "platform/DataFolder.h"
#include "platform/DesktopWindow.h"
#include "platform/DeviceInfo.h"
#include "platform/PreferenceStore.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

namespace {

constexpr const char* GAME_SCENE = "Game";
constexpr double HEADLESS_FRAME_SECONDS = 1.0 / 60.0;
constexpr int64_t SCRIPT_FRAME_LIMIT = 1'000'000; // a script that never ends stops here

// Frame statistics for --stats: game-logic time per frame and allocations.
struct RunStats {
    std::vector<double> frameMs;
    std::vector<uint64_t> allocationsPerFrame;

    void Reserve(size_t frames) {
        frameMs.reserve(frames);
        allocationsPerFrame.reserve(frames);
    }

    static double Percentile(std::vector<double> values, double p) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(i, values.size() - 1)];
    }

    bool Write(const std::string& path) const {
        // Steady state: the second half of the run (start-up and the first frames excluded).
        size_t from = allocationsPerFrame.size() / 2;
        uint64_t allocations = 0;
        for (size_t i = from; i < allocationsPerFrame.size(); ++i) allocations += allocationsPerFrame[i];
        size_t steadyFrames = allocationsPerFrame.size() - from;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        Engine::Json doc = Engine::Json::object();
        doc["frames"] = static_cast<int64_t>(frameMs.size());
        doc["frame_ms_p50"] = static_cast<float>(Percentile(frameMs, 0.50));
        doc["frame_ms_p95"] = static_cast<float>(Percentile(frameMs, 0.95));
        doc["frame_ms_p99"] = static_cast<float>(Percentile(frameMs, 0.99));
        doc["peak_rss_kb"] = static_cast<int64_t>(usage.ru_maxrss);
        doc["steady_frames"] = static_cast<int64_t>(steadyFrames);
        doc["allocations_per_frame"] =
            steadyFrames ? static_cast<float>(static_cast<double>(allocations) / static_cast<double>(steadyFrames)) : 0.0f;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Engine::JsonReader::Dump(doc, 2) << "\n";
        return static_cast<bool>(out);
    }
};

// The host of a run: the desktop window or nothing, with the automation
// script fed in where input events arrive.
class GameHost : public Engine::Host {
public:
    GameHost(Platform::DesktopWindow* window, ScriptRunner* script) : mWindow(window), mScript(script) {}

    void PollEvents(Engine::Runtime& runtime) override {
        if (mWindow) mWindow->PollEvents(runtime);
        if (mScript) mScript->Tick(runtime);
    }
    void Present() override {
        if (mWindow) mWindow->Present();
    }
    bool IsHeadless() const override { return mWindow == nullptr; }

private:
    Platform::DesktopWindow* mWindow; // null: headless
    ScriptRunner* mScript;            // null: no script
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int GameApp::Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(args, options, error)) {
        std::fprintf(stderr, "frostrun: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (options.bHelp) {
        std::printf("%s", CommandLine::Usage());
        return 0;
    }
    return Run(options);
}

int GameApp::Run(const CommandLine& options) {
    // The script is read and checked whole before anything starts.
    std::unique_ptr<ScriptRunner> script;
    if (!options.scriptPath.empty()) {
        std::optional<std::string> text = ReadWholeFile(options.scriptPath);
        if (!text) {
            std::fprintf(stderr, "frostrun: cannot read script %s\n", options.scriptPath.c_str());
            return 2;
        }
        std::vector<ScriptRunner::Step> steps;
        std::string error;
        if (!ScriptRunner::Parse(*text, steps, error)) {
            std::fprintf(stderr, "frostrun: %s\n", error.c_str());
            return 2;
        }
        script = std::make_unique<ScriptRunner>(std::move(steps));
    }

    Engine::Resources::SetRoot(options.assetDir.empty() ? std::string(FROSTRUN_ASSET_DIR) : options.assetDir);

    Platform::DeviceInfo& device = Platform::DeviceInfo::Current();
    device.SetHeadless(options.bHeadless);
    if (!options.language.empty()) device.SetLanguageOverride(options.language);
    // Numbers group digits the device's way, whatever language the game shows.
    Tinmoth::Toolbox::LocalizationDatabase::SetNumberLocale(device.Language());

    Platform::DataFolder dataFolder(options.dataDir.empty() ? Platform::DataFolder::DefaultRoot() : options.dataDir);
    Platform::PreferenceStore prefs(dataFolder);

    // Sound: the recording backend until a device backend is available.
    Engine::AudioDevice audio(std::make_unique<Engine::HeadlessAudioBackend>());
    Engine::AudioDevice::SetCurrent(&audio);
    audio.Init();

    Platform::DesktopWindow window;
    if (!options.bHeadless) {
        std::string error;
        if (!window.Open(1280, 720, "Frostrun", error)) {
            std::fprintf(stderr, "frostrun: %s (use --headless to run without a window)\n", error.c_str());
            Engine::AudioDevice::SetCurrent(nullptr);
            return 3;
        }
    }

    auto runtimeOwner = std::make_unique<Engine::Runtime>();
    Engine::Runtime& runtime = *runtimeOwner;
    if (options.fixedDt) runtime.Clock().SetFixedFrameDelta(*options.fixedDt);
    else if (options.bHeadless) runtime.Clock().SetFixedFrameDelta(HEADLESS_FRAME_SECONDS);

    GameHost host(options.bHeadless ? nullptr : &window, script.get());
    runtime.SetHost(&host);

    AppServices& services = AppServices::Current();
    services = AppServices{&runtime,         &dataFolder,       &prefs,
                           &audio,           options.seed,      options.serverUrl,
                           options.probeUrl, options.netTimeoutSeconds};

    RegisterGameComponents();
    runtime.AddEndOfUpdateHook([&audio] { audio.Update(Engine::Time::UnscaledDeltaTime()); });
    runtime.AddEndOfFrameHook([&prefs] { prefs.Flush(); });

    RunStats stats;
    int64_t frameLimit = options.frames.value_or(script ? SCRIPT_FRAME_LIMIT : -1);
    if (!options.statsPath.empty()) stats.Reserve(static_cast<size_t>(std::min<int64_t>(
        frameLimit > 0 ? frameLimit : 100000, 100000)));

    runtime.GetScene().Load(GAME_SCENE);

    int64_t frame = 0;
    while (!runtime.IsQuitRequested() && (frameLimit < 0 || frame < frameLimit)) {
        uint64_t allocationsBefore = Engine::AllocationCounter::Count();
        runtime.RunFrame();
        ++frame;
        if (!options.statsPath.empty() && stats.frameMs.size() < stats.frameMs.capacity()) {
            stats.frameMs.push_back(static_cast<double>(runtime.LogicTimes().Latest()) * 1000.0);
            stats.allocationsPerFrame.push_back(Engine::AllocationCounter::Count() - allocationsBefore);
        }
    }
    if (script && !script->Finished() && frame >= frameLimit && !options.frames)
        Engine::Log::Error("script: did not finish within the frame limit");

    runtime.Shutdown();
    prefs.Save();

    int status = 0;
    if (script) status = script->Finish();
    if (!options.statsPath.empty() && !stats.Write(options.statsPath)) {
        std::fprintf(stderr, "frostrun: cannot write statistics to %s\n", options.statsPath.c_str());
    }

    runtimeOwner.reset(); // frees the scene while the services it uses still exist
    services = AppServices{};
    Engine::AudioDevice::SetCurrent(nullptr);
    window.Close();
    return status;
}

} // namespace Frostrun
