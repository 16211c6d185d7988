// The UI toolkit's frame: a full-screen UI of 60 widgets and 30 texts laid out
// and put into the draw list, as the renderer would receive it each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FullScreenUi.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace {

using FrostrunBench::FullScreenUi;

void BM_UiFrameLayoutAndFill(benchmark::State& state) {
    FullScreenUi screen;
    // The baseline is read after FullScreenUi is built, so its set-up allocations stay out of the
    // figure. Those of the first frames stay in, spread over the run: 40 allocations in 1000
    // iterations show as 0.04 per frame.
    const auto before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        screen.ui->BuildFrame(screen.list);
        // Keeps the compiler from discarding the fill, whose result nothing else in the loop
        // reads.
        benchmark::DoNotOptimize(screen.list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(screen.list.quads.size());
    state.counters["allocs/frame"] =
        static_cast<double>(Engine::AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiFrameLayoutAndFill);

void BM_UiPointerMoveRaycast(benchmark::State& state) {
    FullScreenUi screen;
    float x = 0;
    for (auto _ : state) {
        // Sweeps the pointer along one row in steps of 7: the sent values run 7, 14 and so on up
        // to 1274, which exceeds 1270, so the next is 0.
        x = x > 1270 ? 0 : x + 7;
        screen.ui->Events().PointerMove(-1, x, 300);
    }
}
BENCHMARK(BM_UiPointerMoveRaycast);

void BM_UiTextRelayout(benchmark::State& state) {
    FullScreenUi screen;
    Engine::GameObject* root = screen.runtime->GetScene().Roots().front();
    auto* text = root->Children().front()->Children().front()->GetComponent<Engine::UiText>();
    int i = 0;
    for (auto _ : state) {
        // Alternating two strings makes the text differ from the previous iteration's; i = 0 sets
        // the 9 999 text.
        text->SetText(i++ % 2 ? "Button 0 · 1 250 ¢" : "Button 0 · 9 999 ¢");
        screen.ui->BuildFrame(screen.list);
    }
}
BENCHMARK(BM_UiTextRelayout);

} // namespace
