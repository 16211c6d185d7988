#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <vector>

namespace {
class BenchSpinner : public Engine::Component {
public:
    BenchSpinner() { SetTicks(Engine::Tick::Update); }
    void Update() override { transform().Rotate({0, 1, 0}); }
};

class BenchIdle : public Engine::Component {};

class BenchWaiter : public Engine::Component {
public:
    Engine::Routine Loop() {
        for (;;) co_await Engine::NextFrame();
    }
    Engine::Routine Once() { co_await Engine::NextFrame(); }
};
} // namespace

// A frame of a scene with 500 objects, one in ten ticking, the rest idle.
static void BM_IdleFrame500Objects(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Engine::Scene& scene = runtime.GetScene();
    for (int i = 0; i < 500; ++i) {
        Engine::GameObject* o = scene.CreateGameObject("Object", i % 5 ? scene.Roots().back() : nullptr);
        if (i % 10 == 0)
            o->AddComponent<BenchSpinner>();
        else
            o->AddComponent<BenchIdle>();
    }
    runtime.RunFrame();
    for (auto _ : state) runtime.RunFrame();
}
BENCHMARK(BM_IdleFrame500Objects);

// The routine pass resuming routines that wait one frame each.
static void BM_RoutineResume(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Engine::GameObject* o = runtime.GetScene().CreateGameObject("Waiter");
    auto* waiter = o->AddComponent<BenchWaiter>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) waiter->StartRoutine(waiter->Loop());
    runtime.RunFrame();
    for (auto _ : state) runtime.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(1)->Arg(100);

// The scrolling course's pattern: every piece under the treadmill moves each frame,
// then the world pose of every object on them is asked for twice (the physics sync
// and the renderer), so each parent is worked out once and the second ask is free.
static void BM_CourseWorldPoses(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.GetScene();
    Engine::GameObject* treadmill = scene.CreateGameObject("Treadmill");
    std::vector<Engine::GameObject*> pieces, leaves;
    for (int p = 0; p < 17; ++p) {
        Engine::GameObject* piece = scene.CreateGameObject("Piece", treadmill);
        piece->GetTransform().SetLocalPosition({0, 0, 40.0f * p});
        pieces.push_back(piece);
        for (int i = 0; i < 20; ++i) {
            Engine::GameObject* object = scene.CreateGameObject("Object", piece);
            object->GetTransform().SetLocalPosition({static_cast<float>(i % 5) - 2.0f, 0, 2.0f * i});
            object->GetTransform().SetLocalEulerAngles({0, 15.0f * i, 0});
            Engine::GameObject* mesh = scene.CreateGameObject("Mesh", object);
            mesh->GetTransform().SetLocalPosition({0, 0.5f, 0});
            leaves.push_back(mesh);
        }
    }
    float sum = 0;
    for (auto _ : state) {
        for (Engine::GameObject* piece : pieces) {
            Engine::Transform& t = piece->GetTransform();
            t.SetPosition(t.Position() + Engine::Vec3{0, 0, -0.4f});
        }
        for (int pass = 0; pass < 2; ++pass)
            for (Engine::GameObject* leaf : leaves) {
                const Engine::Transform& t = leaf->GetTransform();
                sum += t.Position().z + t.Rotation().y + t.LossyScale().x;
            }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["objects"] = static_cast<double>(leaves.size());
}
BENCHMARK(BM_CourseWorldPoses);

// Starting and finishing a short routine, as a pickup or a jump does: its frame
// comes from the routines' own lists after the first time.
static void BM_RoutineStartToEnd(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Engine::GameObject* o = runtime.GetScene().CreateGameObject("Owner");
    auto* waiter = o->AddComponent<BenchWaiter>();
    runtime.RunFrame();
    for (auto _ : state) {
        waiter->StartRoutine(waiter->Once());
        runtime.RunFrame();
    }
}
BENCHMARK(BM_RoutineStartToEnd);
