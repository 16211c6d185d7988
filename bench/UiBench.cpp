// The UI toolkit's frame: a full-screen UI of 60 widgets and 30 texts laid out
// and put into the draw list, as the renderer would receive it each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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

// Keeps sizes only: the bench measures the UI, not uploads.
class SizeOnlyStore : public Engine::TextureStore {
public:
    Engine::TextureId Create(int width, int height, const std::uint8_t*) override {
        mSizes.push_back({width, height});
        return static_cast<Engine::TextureId>(mSizes.size());
    }
    void Update(Engine::TextureId, int, int, int, int, const std::uint8_t*) override {}
    void Destroy(Engine::TextureId) override {}
    bool Size(Engine::TextureId id, int& width, int& height) const override {
        if (id == 0 || id > mSizes.size()) return false;
        width = mSizes[id - 1].first;
        height = mSizes[id - 1].second;
        return true;
    }

private:
    std::vector<std::pair<int, int>> mSizes;
};

struct FullScreenUi {
    SizeOnlyStore store;
    std::unique_ptr<Engine::UiSystem> ui = std::make_unique<Engine::UiSystem>();
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
    Engine::UiDrawList list;

    Engine::GameObject* Add(Engine::GameObject* parent, float x, float y, float w, float h) {
        Engine::GameObject* o = runtime->GetScene().CreateGameObject("W", parent);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return o;
    }

    FullScreenUi() {
        Engine::Log::SetPrintToStderr(false);
        Engine::TextureStore::SetCurrent(&store);
        Engine::Canvas::SetScreenSize(1280, 720);
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Engine::GameObject* root = runtime->GetScene().CreateGameObject("Canvas");
        root->AddComponent<Engine::Canvas>()->SetReferenceResolution({1920, 1080});
        // 60 widgets: 30 labelled buttons, 10 toggles, 10 sliders, 10 icons; 30 texts on the buttons.
        for (int i = 0; i < 30; ++i) {
            Engine::GameObject* b = Add(root, 40.0f + (i % 6) * 300, 40.0f + (i / 6) * 140, 280, 120);
            b->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::RoundedPanel);
            b->AddComponent<Engine::UiButton>();
            auto* text = Add(b, 10, 10, 260, 100)->AddComponent<Engine::UiText>();
            text->SetText("Button " + std::to_string(i) + " · 1 250 ¢");
            text->SetAlignment(Engine::UiTextAnchor::MiddleCenter);
            text->SetBestFit(true, 14, 40);
            text->SetEffect(Engine::UiTextEffect::Shadow, Engine::Color::Black(), {2, 2});
        }
        for (int i = 0; i < 10; ++i) {
            Engine::GameObject* t = Add(root, 40.0f + i * 180, 760, 80, 80);
            t->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Circle);
            t->AddComponent<Engine::UiToggle>();
            Engine::GameObject* s = Add(root, 40.0f + (i % 2) * 900, 880.0f + (i / 2) * 36, 800, 24);
            s->AddComponent<Engine::UiImage>();
            s->AddComponent<Engine::UiSlider>();
            Add(root, 1500.0f + (i % 5) * 80, 760.0f + (i / 5) * 80, 64, 64)
                ->AddComponent<Engine::UiImage>()
                ->SetSprite(static_cast<Engine::UiSprite>(2 + i % 9));
        }
        list.quads.reserve(4096);
        list.clips.reserve(32);
        for (int i = 0; i < 3; ++i) {
            runtime->RunFrame();
            ui->BuildFrame(list);
        }
    }
    ~FullScreenUi() {
        runtime.reset();
        ui.reset();
        Engine::TextureStore::SetCurrent(nullptr);
    }
};

void BM_UiFrameLayoutAndFill(benchmark::State& state) {
    FullScreenUi screen;
    const auto before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        screen.ui->BuildFrame(screen.list);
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
        text->SetText(i++ % 2 ? "Button 0 · 1 250 ¢" : "Button 0 · 9 999 ¢");
        screen.ui->BuildFrame(screen.list);
    }
}
BENCHMARK(BM_UiTextRelayout);

} // namespace
