#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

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
