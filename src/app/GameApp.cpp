#include "app/GameApp.h"
#include "app/LevelFlythrough.h"
#include "app/LevelStart.h"
#include "run/Autopilot.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "FrostrunVersion.h"
#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/GameComponents.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/Input.h"
#include "engine/core/AllocationCounter.h"
#include "engine/host/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "platform/AssetFolder.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopNotifications.h"
#include "platform/NetworkSwitch.h"
#include "platform/SimulatedAdverts.h"
#include "platform/DataFolderAnalytics.h"
#include "platform/LocalGameServices.h"
#include "services/GameCenter.h"
#include "platform/DesktopWindow.h"
#include "platform/DeviceInfo.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/Sharing.h"
#include "platform/UrlOpener.h"
#include "platform/WallClock.h"
#include "progression/GameMap.h"
#include "toolbox/LocalizationDatabase.h"
#include "track/LevelCheck.h"
#include "run/GameWorld.h"

namespace Frostrun {

namespace {

constexpr const char* BOOT_SCENE = "Boot"; // shows the loading bar, then loads "Game"
constexpr double HEADLESS_FRAME_SECONDS = 1.0 / 60.0;
constexpr int64_t SCRIPT_FRAME_LIMIT = 1'000'000; // a script that never ends stops here
constexpr double RIDING_SETTLE_SECONDS = 1.0;       // the first second of a run is its start, not a steady ride

// As near the launch as our code gets (static start-up, before main): --stats'
// real-time factor counts the whole process, start-up included.
const std::chrono::steady_clock::time_point LAUNCH_TIME = std::chrono::steady_clock::now();

// Frame statistics for --stats: the game logic's time and the whole frame's
// (drawing and swap included, the cap's sleep not), allocations per frame, and
// how many cores the process kept busy.
struct RunStats {
    std::vector<double> logicMs;
    std::vector<double> frameMs;
    std::vector<uint64_t> allocationsPerFrame;
    std::vector<uint64_t> raycastsPerFrame;
    std::vector<uint8_t> ridingFrames;     // 1: the rider was on the course, unpaused, the whole frame
    double ridingSeconds = 0.0;            // real seconds in Game (pauses kept) since the run began
    std::vector<double> drawCalls; // per frame drawn; headless nothing is drawn
    std::vector<double> triangles;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double gameSeconds = 0; // unscaled game time the frames covered

    void Reserve(size_t frames) {
        logicMs.reserve(frames);
        frameMs.reserve(frames);
        allocationsPerFrame.reserve(frames);
        raycastsPerFrame.reserve(frames);
        ridingFrames.reserve(frames);
        drawCalls.reserve(frames);
        triangles.reserve(frames);
    }
    bool Full() const { return logicMs.size() >= logicMs.capacity(); }
    // bWasRiding: the state was Game and unpaused when the frame began; a frame that
    // enters or leaves it (a level-complete screen opening) is not part of the ride.
    void Add(const Engine::Runtime& runtime, uint64_t allocations, uint64_t raycasts, bool bWasRiding) {
        const AppMain* app = AppMain::global;
        const AppState state = app ? app->GetCurrentUIState() : AppState::NONE;
        const bool bRidingNow = IsRiding();
        if (state != AppState::Game && state != AppState::Paused) ridingSeconds = 0.0;
        else if (bRidingNow) ridingSeconds += static_cast<double>(Engine::Time::UnscaledDeltaTime());
        ridingFrames.push_back(bWasRiding && bRidingNow && ridingSeconds > RIDING_SETTLE_SECONDS ? 1 : 0);
        logicMs.push_back(static_cast<double>(runtime.LogicTimes().Latest()) * 1000.0);
        frameMs.push_back(static_cast<double>(runtime.FrameTimes().Latest()) * 1000.0);
        allocationsPerFrame.push_back(allocations);
        raycastsPerFrame.push_back(raycasts);
    }
    void AddDrawn(int calls, int64_t triangleCount) {
        drawCalls.push_back(static_cast<double>(calls));
        triangles.push_back(static_cast<double>(triangleCount));
    }

    // A dying rider is not riding: the frames from a crash to the continue or the
    // game-over screen stay in state Game but are the run ending, not a steady ride.
    static bool IsRiding() {
        const AppMain* app = AppMain::global;
        if (!app || app->GetCurrentUIState() != AppState::Game || app->Paused()) return false;
        const GameWorld* world = app->gameWorld();
        return !world || !world->IsGameOver();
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
        uint64_t allocations = 0, raycasts = 0;
        for (size_t i = from; i < allocationsPerFrame.size(); ++i) {
            allocations += allocationsPerFrame[i];
            raycasts += raycastsPerFrame[i];
        }
        const uint64_t raycastsMax =
            raycastsPerFrame.empty() ? 0 : *std::max_element(raycastsPerFrame.begin(), raycastsPerFrame.end());
        size_t steadyFrames = allocationsPerFrame.size() - from;
        uint64_t ridingAllocations = 0, ridingCount = 0;
        for (size_t i = 0; i < allocationsPerFrame.size(); ++i) {
            if (!ridingFrames[i]) continue;
            ridingAllocations += allocationsPerFrame[i];
            ++ridingCount;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
        const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Engine::Json doc = Engine::Json::object();
        doc["frames"] = static_cast<int64_t>(frameMs.size());
        doc["logic_ms_p50"] = static_cast<float>(Percentile(logicMs, 0.50));
        doc["logic_ms_p95"] = static_cast<float>(Percentile(logicMs, 0.95));
        doc["logic_ms_p99"] = static_cast<float>(Percentile(logicMs, 0.99));
        doc["frame_ms_p50"] = static_cast<float>(Percentile(frameMs, 0.50));
        doc["frame_ms_p95"] = static_cast<float>(Percentile(frameMs, 0.95));
        doc["frame_ms_p99"] = static_cast<float>(Percentile(frameMs, 0.99));
        doc["cpu_cores"] = static_cast<float>(wall > 0.0 ? cpu / wall : 0.0);
        doc["peak_rss_kb"] = static_cast<int64_t>(usage.ru_maxrss);
        doc["steady_frames"] = static_cast<int64_t>(steadyFrames);
        doc["allocations_per_frame"] =
            steadyFrames ? static_cast<float>(static_cast<double>(allocations) / static_cast<double>(steadyFrames)) : 0.0f;
        doc["riding_frames"] = static_cast<int64_t>(ridingCount);
        doc["riding_allocations"] = static_cast<int64_t>(ridingAllocations);
        doc["allocations_per_riding_frame"] =
            ridingCount ? static_cast<float>(static_cast<double>(ridingAllocations) / static_cast<double>(ridingCount))
                        : 0.0f;
        doc["raycasts_per_frame"] =
            steadyFrames ? static_cast<float>(static_cast<double>(raycasts) / static_cast<double>(steadyFrames)) : 0.0f;
        doc["raycasts_max"] = static_cast<int64_t>(raycastsMax);
        const double sinceLaunch = std::chrono::duration<double>(std::chrono::steady_clock::now() - LAUNCH_TIME).count();
        doc["realtime_factor"] = static_cast<float>(sinceLaunch > 0.0 ? gameSeconds / sinceLaunch : 0.0);
        doc["draw_calls_p50"] = static_cast<int64_t>(Percentile(drawCalls, 0.50));
        doc["draw_calls_max"] = static_cast<int64_t>(Percentile(drawCalls, 1.0));
        doc["triangles_p50"] = static_cast<int64_t>(Percentile(triangles, 0.50));
        doc["triangles_max"] = static_cast<int64_t>(Percentile(triangles, 1.0));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Engine::JsonReader::Dump(doc, 2) << "\n";
        return static_cast<bool>(out);
    }
};

// The host of a run: the desktop window or nothing, with the automation
// script fed in where input events arrive, and the frame drawn with the UI on
// top (for real in a window; headless, collected only for a screenshot).
class GameHost : public Engine::Host {
public:
    GameHost(Engine::Runtime& runtime, Platform::DesktopWindow* window, ScriptRunner* script,
             Engine::Renderer& renderer, Engine::UiSystem& ui, Engine::UiDrawList& drawList, int width, int height)
        : mRuntime(runtime), mWindow(window), mScript(script), mRenderer(renderer), mUi(ui), mDrawList(drawList),
          mWidth(width), mHeight(height) {}

    void PollEvents(Engine::Runtime& runtime) override {
        if (mWindow) mWindow->DrawableSize(mWidth, mHeight);
        Engine::Canvas::SetScreenSize(mWidth, mHeight);
        if (mWindow) mWindow->PollEvents(runtime);
        if (mScript) mScript->Tick(runtime);
        if (mEntry) mEntry();
    }
    // Run once a frame where input arrives, until it returns true.
    void SetEntry(std::function<bool()> entry) {
        mEntry = [this, entry = std::move(entry)] {
            if (entry()) mEntry = {};
        };
    }
    // Headless, nothing is drawn, so the scene and the UI list are collected only
    // when a screenshot asks for the frame (DrawFrame); the focus still follows
    // the layout every frame, as in a window.
    void Present() override {
        if (!mWindow) {
            mUi.UpdateFocus();
            mbDrawListStale = true;
            return;
        }
        mUi.BuildFrame(mDrawList);
        mWindow->Present(&mRuntime.GetScene());
    }
    void DrawFrame() {
        if (mWindow) return;
        if (mbDrawListStale) mUi.FillDrawList(mDrawList);
        mbDrawListStale = false;
        mRenderer.Render(&mRuntime.GetScene(), mWidth, mHeight);
    }
    bool IsHeadless() const override { return mWindow == nullptr; }
    bool CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        DrawFrame();
        return mRenderer.ReadFrame(rgba, width, height);
    }

private:
    Engine::Runtime& mRuntime;
    Platform::DesktopWindow* mWindow; // null: headless
    ScriptRunner* mScript;            // null: no script
    std::function<void()> mEntry;     // --play's start, until it has started
    Engine::Renderer& mRenderer;
    Engine::UiSystem& mUi;
    Engine::UiDrawList& mDrawList;
    int mWidth;  // drawable pixels
    int mHeight;
    bool mbDrawListStale = false; // headless: a frame was presented since the UI list was filled
};

// Runs its action when the scope ends, however it ends.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : mAction(std::move(action)) {}
    ~ScopeExit() { mAction(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action mAction;
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --check-level: the world map says which level files are endless.
int CheckLevels(const std::vector<std::string>& files) {
    GameMap gameMap;
    if (std::optional<std::string> text = Engine::Resources::LoadText("data/worlds.json"))
        if (std::optional<Engine::Json> worlds = Engine::JsonReader::Parse(*text).value) gameMap.LoadWorlds(&*worlds);
    std::set<std::string> endless, known;
    for (const WorldInfo& world : gameMap.Worlds())
        for (const LevelInfo& level : world.Levels()) {
            known.insert(level.LevelFilename());
            if (level.Endless()) endless.insert(level.LevelFilename());
        }
    return LevelCheck::RunCommand(files, std::move(endless), std::move(known), stdout);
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
        std::printf("%sassets: %s\n", CommandLine::Usage(), Platform::AssetFolder::Locate(options.assetDir).c_str());
        return 0;
    }
    if (options.bVersion) {
        std::printf("frostrun %s\n", VERSION);
        return 0;
    }
    if (options.bHelpScript) {
        std::printf("%s", ScriptRunner::StepTable(options.bMarkdown).c_str());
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

    Engine::Resources::SetRoot(Platform::AssetFolder::Locate(options.assetDir));
    if (!options.checkLevelFiles.empty()) return CheckLevels(options.checkLevelFiles);

    Platform::DeviceInfo& device = Platform::DeviceInfo::Current();
    device.SetHeadless(options.bHeadless);
    if (!options.language.empty()) device.SetLanguageOverride(options.language);
    // Numbers group digits the device's way, whatever language the game shows.
    Tinmoth::Toolbox::LocalizationDatabase::SetNumberLocale(device.Language());

    Platform::DiskDataFolder dataFolder(options.dataDir.empty() ? Platform::DiskDataFolder::DefaultRoot() : options.dataDir);
    Platform::JsonPreferenceStore prefs(dataFolder);
    Platform::CurlHttpClient http(Platform::CurlHttpClient::Settings::WithTotalTimeout(options.netTimeoutSeconds));
    Platform::NetworkSwitch network(http);
    // No advert network on the desktop: the simulated one, with the game's rewarded placement.
    Platform::SimulatedAdverts adverts({AppMain::REWARD_AD_ZONE}, &network);
    Platform::SimulatedAdverts::SetCurrent(&adverts);
    ScopeExit releaseAdverts([] { Platform::SimulatedAdverts::SetCurrent(nullptr); });
    Platform::DesktopNotifications notifications;
    Platform::SdlUrlOpener systemUrlOpener;
    // Headless runs record the addresses and open nothing.
    Platform::RecordedUrlOpener urlOpener(options.bHeadless ? nullptr : &systemUrlOpener);
    Platform::DesktopSharing sharing(dataFolder, !options.bHeadless);
    Platform::SystemWallClock clock;
    Platform::LocalGameServices gameServices(dataFolder, GameCenter::ConsoleAchievements());
    Platform::DataFolderAnalytics analytics(dataFolder, clock);

    // Sound: the mixer device in a window (silent, with one log line, when there
    // is no sound device), the recording backend headless.
    std::unique_ptr<Engine::AudioBackend> backend;
    if (options.bHeadless) backend = std::make_unique<Engine::HeadlessAudioBackend>();
    else backend = std::make_unique<Engine::SdlMixerAudioBackend>();
    Engine::AudioDevice audio(std::move(backend));
    Engine::AudioDevice::SetCurrent(&audio);
    ScopeExit releaseAudio([] { Engine::AudioDevice::SetCurrent(nullptr); });
    audio.Init();

    int width = Platform::DesktopWindow::DEFAULT_WIDTH, height = Platform::DesktopWindow::DEFAULT_HEIGHT;
    if (!options.windowSize.empty() && !Platform::DesktopWindow::ParseWindowSize(options.windowSize, width, height)) {
        std::fprintf(stderr, "frostrun: --window needs WIDTHxHEIGHT, got %s\n", options.windowSize.c_str());
        return 2;
    }
    Platform::DesktopWindow window;
    if (!options.bHeadless) {
        std::string error;
        if (!window.Open(width, height, "Frostrun", error)) {
            std::fprintf(stderr, "frostrun: %s (use --headless to run without a window)\n", error.c_str());
            return 3;
        }
        window.SetScreenshotFolder(dataFolder.Root());
        window.DrawableSize(width, height);
    }
    // Headless: the nominal screen, so inch sizes mean what they would in a window.
    device.SetScreen(width, height, options.bHeadless ? Platform::DeviceInfo::NOMINAL_DPI : device.Dpi());

    // Drawing: the window's renderer, or one that collects everything but draws nothing.
    std::unique_ptr<Engine::Renderer> headlessRenderer;
    Engine::Renderer* renderer = window.GetRenderer();
    if (!renderer) {
        headlessRenderer = Engine::Renderer::CreateHeadless();
        renderer = headlessRenderer.get();
        Engine::TextureStore::SetCurrent(&renderer->Textures());
    }
    Engine::UiSystem ui;
    // A finger needs 9 mm whatever a widget's drawn size (a phone's dense screen shrinks them).
    constexpr float MIN_TOUCH_MM = 9.0f;
    const float dpi = device.Dpi() > 0 ? device.Dpi() : Platform::DeviceInfo::NOMINAL_DPI;
    ui.SetMinTouchPixels(dpi * MIN_TOUCH_MM / 25.4f);
    Engine::Input input; // outlives the scene: components may read it while being destroyed
    Engine::UiDrawList drawList;
    drawList.quads.reserve(4096);
    drawList.clips.reserve(64);
    renderer->SetUiDrawList(&drawList);

    auto runtimeOwner = std::make_unique<Engine::Runtime>();
    Engine::Runtime& runtime = *runtimeOwner;
    if (options.fixedDt) runtime.Clock().SetFixedFrameDelta(*options.fixedDt);
    else if (options.bHeadless) runtime.Clock().SetFixedFrameDelta(HEADLESS_FRAME_SECONDS);

    GameHost host(runtime, options.bHeadless ? nullptr : &window, script.get(), *renderer, ui, drawList, width, height);
    runtime.SetHost(&host);

    auto tweens = std::make_unique<Engine::TweenRunner>(runtime.GetScene());
    Engine::TweenRunner::SetCurrent(tweens.get());

    AppServicesScope services(AppServices{.runtime = &runtime,
                                            .dataFolder = &dataFolder,
                                            .prefs = &prefs,
                                            .audio = &audio,
                                            .http = &network,
                                            .notifications = &notifications,
                                            .urlOpener = &urlOpener,
                                            .clock = &clock,
                                            .sharing = &sharing,
                                            .adverts = &adverts,
                                            .network = &network,
                                            .gameServices = &gameServices,
                                            .analytics = &analytics,
                                            .seed = options.seed,
                                            .serverUrl = options.serverUrl,
                                            .probeUrl = options.probeUrl,
                                            .bDeveloper = options.bDeveloper});
    // Every way out frees the scene first, while the services it uses still exist.
    ScopeExit freeScene([&tweens, &runtimeOwner] {
        tweens.reset();
        runtimeOwner.reset();
        Engine::TextureStore::SetCurrent(nullptr);
    });

    // The script's screenshots: the frame drawn so far, written now.
    if (script)
        script->SetScreenshotHook([renderer, &host](const std::string& path) {
            host.DrawFrame();
            return renderer->Screenshot(path);
        });

    RegisterGameComponents();
    runtime.AddEndOfUpdateHook([&audio, &tweens, &adverts] {
        tweens->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        audio.Update(Engine::Time::UnscaledDeltaTime());
        adverts.Update(Engine::Time::UnscaledDeltaTime());
    });
    runtime.AddEndOfFrameHook([&prefs] { prefs.Flush(); });

    RunStats stats;
    int64_t frameLimit = options.frames.value_or(script ? SCRIPT_FRAME_LIMIT : -1);
    if (!options.statsPath.empty()) stats.Reserve(static_cast<size_t>(std::min<int64_t>(
        frameLimit > 0 ? frameLimit : 100000, 100000)));

    std::string sceneName = options.sceneName.empty() ? std::string(options.levelFile.empty() ? BOOT_SCENE : "Game")
                                                      : options.sceneName;
    if (sceneName == "gallery") sceneName = "Gallery";
    if (sceneName == "showroom") sceneName = "Showroom";
    if (sceneName == "characters") sceneName = "Characters";
    if (sceneName == "boot") sceneName = BOOT_SCENE;
    if (sceneName == "game") sceneName = "Game";
    if (!runtime.GetScene().Load(sceneName)) {
        std::fprintf(stderr, "frostrun: no scene named %s\n", sceneName.c_str());
        return 2;
    }

    // --play: once the game data is in, straight into a run of that level.
    // --autopilot: the bot joins the run controller as soon as there is one.
    if (options.play || options.bPlayNext || options.bAutopilot) {
        const std::optional<std::pair<int32_t, int32_t>> play = options.play;
        const bool bAutopilot = options.bAutopilot;
        const bool bPlayNext = options.bPlayNext;
        host.SetEntry([play, bAutopilot, bPlayNext] {
            AppMain* app = AppMain::global;
            if (!app || !app->IsInitialised() || app->DataLoadCount() == 0) return false;
            // On the controller's object, which stays on while the run controller sleeps in the menus.
            if (bAutopilot && !app->gameObject()->GetComponent<Autopilot>()) app->gameObject()->AddComponent<Autopilot>();
            if (play) StartRun(*app, play->first, play->second);
            if (bPlayNext && !play) { // a level named later on the command line wins
                app->EnterCharacterSelect();
                app->PlayLevel();
            }
            return true;
        });
    }

    // The designers' fly-through: the level at its speed; Escape quits.
    if (!options.levelFile.empty()) {
        Engine::GameObject* fly = runtime.GetScene().CreateGameObject("LevelFlythrough");
        fly->AddComponent<LevelFlythrough>()->SetLevelFile(options.levelFile);
        ui.Events().AddBackListener([&runtime] {
            runtime.RequestQuit();
            return true;
        });
    }

    int64_t frame = 0;
    while (!runtime.IsQuitRequested() && (frameLimit < 0 || frame < frameLimit)) {
        uint64_t allocationsBefore = Engine::AllocationCounter::Count();
        uint64_t raycastsBefore = runtime.Physics().RaycastCount();
        const bool bWasRiding = RunStats::IsRiding();
        runtime.RunFrame();
        ++frame;
        if (!options.statsPath.empty() && !stats.Full()) {
            if (!options.bHeadless) stats.AddDrawn(renderer->DrawCalls(), renderer->Triangles());
            stats.Add(runtime, Engine::AllocationCounter::Count() - allocationsBefore,
                      runtime.Physics().RaycastCount() - raycastsBefore, bWasRiding);
        }
    }
    if (script && !script->Finished() && frame >= frameLimit && !options.frames)
        Engine::Log::Error("script: did not finish within the frame limit");

    stats.gameSeconds = runtime.Clock().UnscaledTime();
    runtime.Shutdown();
    prefs.Save();

    int status = 0;
    if (script) status = script->Finish();
    if (!options.statsPath.empty() && !stats.Write(options.statsPath)) {
        std::fprintf(stderr, "frostrun: cannot write statistics to %s\n", options.statsPath.c_str());
    }

    tweens.reset();
    runtimeOwner.reset(); // frees the scene while the services it uses still exist
    Engine::TextureStore::SetCurrent(nullptr);
    services.Restore();
    Engine::AudioDevice::SetCurrent(nullptr);
    window.Close();
    return status;
}

} // namespace Frostrun
