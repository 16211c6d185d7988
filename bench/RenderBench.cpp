// Renderer benchmarks: collecting and batching a 300-object scene headless,
// and whole GL frames (300 mixed primitives with fog and a UI list, and a course
// of coins, poles and trees out to the fog, 1280x720)
// in a real window when one can be opened (bench/render-perf runs it under Xvfb).
#include <benchmark/benchmark.h>

#include "FullScreenUi.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "platform/DesktopWindow.h"

namespace {

// 300 primitives of every kind on a slope ahead of the camera, some see-through, fog on.
void BuildMixedScene(Engine::Scene& scene) {
    using namespace Engine;
    GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 6, -8});
    cameraObject->GetTransform().SetLocalEulerAngles({18, 0, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    Camera::Settings settings;
    settings.bFog = true;
    settings.fogStart = 15;
    settings.fogEnd = 90;
    camera->SetSettings(settings);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<DirectionalLight>();
    const MeshKind kinds[] = {MeshKind::Box,    MeshKind::Wedge,   MeshKind::Cylinder, MeshKind::Cone,
                              MeshKind::Sphere, MeshKind::Capsule, MeshKind::Plane};
    for (int i = 0; i < 300; ++i) {
        GameObject* o = scene.CreateGameObject("Thing");
        o->GetTransform().SetLocalPosition({float(i % 15) * 2.0f - 14.0f, -float(i / 15) * 0.8f, float(i / 15) * 4.0f});
        o->GetTransform().SetLocalEulerAngles({0, float(i * 37 % 360), 0});
        MeshRenderer* mr = o->AddComponent<MeshRenderer>();
        MeshKey key;
        key.kind = kinds[i % 7];
        mr->SetMesh(key);
        mr->SetColor({0.3f + 0.7f * float(i % 3) / 2, 0.4f, 0.9f - 0.6f * float(i % 5) / 4, i % 10 == 0 ? 0.5f : 1.0f});
    }
}

// A course seen from the rider's camera: a snow floor, then coins (two 12-segment
// discs), poles and three-tier trees (7-segment cones) every few metres out to the
// fog's end at 420 m, as the busiest level shows them.
void BuildCourseScene(Engine::Scene& scene) {
    using namespace Engine;
    GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 5, -12});
    cameraObject->GetTransform().SetLocalEulerAngles({14, 0, 0});
    Camera::Settings settings;
    settings.fieldOfView = 55;
    settings.farPlane = 520;
    settings.bFog = true;
    settings.fogStart = 45;
    settings.fogEnd = 420;
    cameraObject->AddComponent<Camera>()->SetSettings(settings);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->GetTransform().SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<DirectionalLight>();
    auto add = [&scene](MeshKind kind, int segments, Vec3 position, Vec3 rotation, Vec3 scale, Color color) {
        GameObject* o = scene.CreateGameObject("Thing");
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalEulerAngles(rotation);
        o->GetTransform().SetLocalScale(scale);
        MeshKey key;
        key.kind = kind;
        key.segments = segments;
        o->AddComponent<MeshRenderer>()->SetMesh(key);
        o->GetComponent<MeshRenderer>()->SetColor(color);
    };
    add(MeshKind::Box, 16, {0, -0.25f, 210}, {0, 0, 0}, {31, 0.5f, 440}, {0.95f, 0.96f, 0.99f, 1});
    for (int row = 0; row < 84; ++row) {
        float z = 5.0f * float(row);
        for (int lane = -1; lane <= 1; lane += 2) {
            float x = float(lane) * 4.0f + float(row % 3);
            add(MeshKind::Cylinder, 12, {x, 0.8f, z}, {90, 0, 0}, {0.6f, 0.08f, 0.6f}, {1, 0.77f, 0.1f, 1});
            add(MeshKind::Cylinder, 12, {x, 0.8f, z}, {90, 0, 0}, {0.66f, 0.05f, 0.66f}, {0.86f, 0.52f, 0.04f, 1});
            add(MeshKind::Cylinder, 6, {float(lane) * 15.7f, 0.55f, z}, {0, 0, 0}, {0.14f, 1.1f, 0.14f}, {1, 0.47f, 0.08f, 1});
            float tree = float(lane) * (19.0f + float(row % 4));
            for (int tier = 0; tier < 3; ++tier) {
                float size = 2.2f - 0.5f * float(tier);
                add(MeshKind::Cone, 7, {tree, 2.5f + 1.2f * float(tier), z + 2.5f}, {0, 0, 0}, {size, size, size},
                    {0.12f, 0.4f, 0.24f, 1});
            }
        }
    }
}

void FillUi(Engine::UiDrawList& ui, int width, int height) {
    ui.Clear();
    int clip = ui.AddClip({0, 0, float(width), float(height) / 2});
    for (int i = 0; i < 90; ++i)
        ui.Add({{float(i % 10) * 120.0f, float(i / 10) * 70.0f, 100, 50}, 0, 0, 1, 1,
                {1, 1, 1, 0.6f}, 0, i % 3 ? -1 : clip});
}

} // namespace

static void BM_CollectAndBatch300Objects(benchmark::State& state) {
    Engine::Scene scene;
    BuildMixedScene(scene);
    auto renderer = Engine::Renderer::CreateHeadless();
    renderer->Render(&scene, 1280, 720);
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (auto _ : state) renderer->Render(&scene, 1280, 720);
    state.counters["allocations_per_frame"] =
        double(Engine::AllocationCounter::Count() - before) / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["batches"] = double(renderer->LastFrame().batches.size());
    state.counters["instances"] = double(renderer->LastFrame().instances.size());
}
BENCHMARK(BM_CollectAndBatch300Objects);

// Frame-time percentiles and allocations per frame as benchmark counters.
static void ReportFrames(benchmark::State& state, std::vector<double>& frameMs, std::uint64_t allocations) {
    std::sort(frameMs.begin(), frameMs.end());
    auto percentile = [&frameMs](double p) {
        return frameMs.empty() ? 0.0 : frameMs[std::min(frameMs.size() - 1, std::size_t(p * double(frameMs.size())))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p90_ms"] = percentile(0.90);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = frameMs.empty() ? 0.0 : frameMs.back();
    state.counters["allocations_per_frame"] =
        double(allocations) / double(std::max<std::int64_t>(state.iterations(), 1));
}

// A 1280x720 window with vsync off, or the benchmark skipped saying why.
static bool OpenBenchWindow(Frostrun::Platform::DesktopWindow& window, benchmark::State& state) {
    std::string error;
    if (!window.Open(1280, 720, "Frostrun render benchmark", error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    window.SetVsync(false);
    return true;
}

// Runs one frame per iteration, timing each, and reports the frame figures.
template <typename Frame>
static void TimeFrames(benchmark::State& state, Frame frame) {
    std::vector<double> frameMs;
    frameMs.reserve(100000);
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrames(state, frameMs, Engine::AllocationCounter::Count() - before);
}

// Whole frames in a window: draw, swap, wall time per frame with vsync off.
static void BM_GlFrame300PrimitivesWithFog(benchmark::State& state) {
    Frostrun::Platform::DesktopWindow window;
    if (!OpenBenchWindow(window, state)) return;
    Engine::Scene scene;
    BuildMixedScene(scene);
    Engine::UiDrawList ui;
    ui.quads.reserve(128);
    ui.clips.reserve(4);
    window.GetRenderer()->SetUiDrawList(&ui);
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    for (int i = 0; i < 10; ++i) {
        FillUi(ui, width, height);
        window.Present(&scene);
    }
    TimeFrames(state, [&] {
        FillUi(ui, width, height);
        window.Present(&scene);
    });
    state.counters["draw_calls"] = window.GetRenderer()->DrawCalls();
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_GlFrame300PrimitivesWithFog)->Iterations(600)->Unit(benchmark::kMillisecond);

// Whole frames of the course scene in a window; triangles and draw calls as counters.
static void BM_GlFrameCourseOutToTheFog(benchmark::State& state) {
    Frostrun::Platform::DesktopWindow window;
    if (!OpenBenchWindow(window, state)) return;
    Engine::Scene scene;
    BuildCourseScene(scene);
    for (int i = 0; i < 10; ++i) window.Present(&scene);
    TimeFrames(state, [&] { window.Present(&scene); });
    state.counters["draw_calls"] = window.GetRenderer()->DrawCalls();
    state.counters["triangles"] = double(window.GetRenderer()->Triangles());
    state.counters["instances"] = double(window.GetRenderer()->LastFrame().instances.size());
}
BENCHMARK(BM_GlFrameCourseOutToTheFog)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same 300 fogged primitives under the UI toolkit's full-screen UI of 60
// widgets and 30 texts, laid out and drawn every frame, as a game frame would.
static void BM_GlFrame300PrimitivesAndFullScreenUi(benchmark::State& state) {
    Frostrun::Platform::DesktopWindow window;
    if (!OpenBenchWindow(window, state)) return;
    Engine::Scene scene;
    BuildMixedScene(scene);
    FrostrunBench::FullScreenUi screen(false); // textures go to the window's renderer
    window.GetRenderer()->SetUiDrawList(&screen.list);
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    Engine::Canvas::SetScreenSize(width, height);
    for (int i = 0; i < 10; ++i) {
        screen.ui->BuildFrame(screen.list);
        window.Present(&scene);
    }
    TimeFrames(state, [&] {
        screen.ui->BuildFrame(screen.list);
        window.Present(&scene);
    });
    state.counters["ui_quads"] = double(screen.list.quads.size());
    state.counters["draw_calls"] = window.GetRenderer()->DrawCalls();
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_GlFrame300PrimitivesAndFullScreenUi)->Iterations(600)->Unit(benchmark::kMillisecond);
