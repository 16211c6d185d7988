/*
 * Times one update of a runner that carries 300 float, 100 colour and 100 object tweens. All
 * tweens are started before the loop and repeat forever, so each pass advances the same set.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenRunner.h"

// A busy screen: 500 endless tweens ticking, a mix of floats, colours and object transforms
// with assorted curves, as a menu full of pulsing widgets and a few moving props would have.
static void BM_TweenRunnerUpdate500(benchmark::State& state) {
    Engine::Scene scene;
    Engine::TweenRunner runner(scene);
    // Sized once and never grown, since the tweens are started on references to the elements and
    // growth would move them.
    std::vector<float> values(300, 0.0f);
    std::vector<Engine::Color> colours(100);
    std::vector<Engine::GameObjectId> objects;
    for (int i = 0; i < 100; ++i) objects.push_back(scene.CreateGameObject("Prop")->Id());

    int n = 0;
    // Each call takes the next n, so settings vary in a repeatable way: n = 7 gives 0.57 seconds,
    // Yoyo and scaled time.
    auto settings = [&n] {
        Engine::TweenSettings s;
        s.duration = 0.5f + 0.01f * static_cast<float>(n % 50);
        s.ease = static_cast<Engine::Ease>(n % Engine::EASE_COUNT);
        s.loops = Engine::TweenSettings::INFINITE_LOOPS;
        s.loopMode = n % 2 ? Engine::LoopMode::Yoyo : Engine::LoopMode::Restart;
        s.bUnscaledTime = n % 3 == 0;
        ++n;
        return s;
    };
    for (float& v : values) runner.FloatTo(v, 1.0f, settings());
    for (Engine::Color& c : colours) runner.ColorTo(c, Engine::Color{0.2f, 0.4f, 0.8f, 0.0f}, settings());
    for (int i = 0; i < 100; ++i) {
        const Engine::GameObjectId id = objects[static_cast<std::size_t>(i)];
        // The remainder splits the objects into 34 moves, 33 turns and 33 scales.
        if (i % 3 == 0) runner.MoveTo(id, {1, 2, 3}, Engine::Space::World, settings());
        else if (i % 3 == 1) runner.RotateTo(id, Engine::Quat::Euler(0, 90, 0), Engine::Space::Self, settings());
        else runner.ScaleTo(id, {2, 2, 2}, settings());
    }
    for (auto _ : state) {
        runner.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = runner.ActiveCount();
    // Counts tweens, not updates: 1000 passes over 500 tweens make 500000 items.
    state.SetItemsProcessed(state.iterations() * runner.ActiveCount());
}
BENCHMARK(BM_TweenRunnerUpdate500);
