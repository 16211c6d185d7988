// A full-screen UI of 60 widgets and 30 texts (30 labelled buttons, 10 toggles,
// 10 sliders, 10 icons) for the UI and render benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace FrostrunBench {


// Keeps sizes only: the bench measures the UI, not uploads.
class SizeOnlyStore : public Engine::TextureStore {
public:
    // The id is the number of sizes stored so far, so the first texture gets 1 and 0 never names
    // one. The pixels are ignored.
    Engine::TextureId Create(int width, int height, const std::uint8_t*) override {
        mSizes.push_back({width, height});
        return static_cast<Engine::TextureId>(mSizes.size());
    }
    void Update(Engine::TextureId, int, int, int, int, const std::uint8_t*) override {}
    // The entry is kept on purpose of the numbering: ids are positions in the list, and removing
    // one would shift all later textures.
    void Destroy(Engine::TextureId) override {}
    // Id n is stored at index n - 1. For 0 or an id not yet handed out it returns false and leaves
    // width and height untouched.
    bool Size(Engine::TextureId id, int& width, int& height) const override {
        if (id == 0 || id > mSizes.size()) return false;
        width = mSizes[id - 1].first;
        height = mSizes[id - 1].second;
        return true;
    }

private:
    std::vector<std::pair<int, int>> mSizes;
};

// Holds the complete UI with all it depends on. After construction the widgets exist and have been
// built into the draw list, so a benchmark can go straight to running frames and calling
// BuildFrame on list.
struct FullScreenUi {
    SizeOnlyStore store;
    std::unique_ptr<Engine::UiSystem> ui = std::make_unique<Engine::UiSystem>();
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
    Engine::UiDrawList list;

    // With anchors and pivot all at (0, 0), x and y are plain offsets from the parent's corner and
    // w and h are the size itself, which lets the layout below be written as simple grid sums.
    Engine::GameObject* Add(Engine::GameObject* parent, float x, float y, float w, float h) {
        Engine::GameObject* o = runtime->GetScene().CreateGameObject("W", parent);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return o;
    }

    // bOwnStore false: textures go to the store already current (a real renderer's).
    explicit FullScreenUi(bool bOwnStore = true) : mbOwnStore(bOwnStore) {
        Engine::Log::SetPrintToStderr(false);
        // The store is made current before any widget exists, so textures created from then on
        // land in it.
        if (mbOwnStore) Engine::TextureStore::SetCurrent(&store);
        // The screen is two thirds of the 1920 x 1080 reference set below in both directions, so
        // the shape is the same; positions in this constructor are in reference units.
        Engine::Canvas::SetScreenSize(1280, 720);
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Engine::GameObject* root = runtime->GetScene().CreateGameObject("Canvas");
        root->AddComponent<Engine::Canvas>()->SetReferenceResolution({1920, 1080});
        // 60 widgets: 30 labelled buttons, 10 toggles, 10 sliders, 10 icons; 30 texts on the buttons.
        for (int i = 0; i < 30; ++i) {
            // Six columns and five rows: button 7 is in column 1, row 1, at (340, 180). The last
            // row starts at 600 and ends at 720, above the toggles at 760.
            Engine::GameObject* b = Add(root, 40.0f + (i % 6) * 300, 40.0f + (i / 6) * 140, 280, 120);
            b->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::RoundedPanel);
            b->AddComponent<Engine::UiButton>();
            // The text is a child of the button, inset by 10 on each side: 280 - 20 = 260 wide and
            // 120 - 20 = 100 high.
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
            // Two columns of five: slider 9 is at (940, 1024) and ends at 1048, still inside the
            // reference height.
            Engine::GameObject* s = Add(root, 40.0f + (i % 2) * 900, 880.0f + (i / 2) * 36, 800, 24);
            s->AddComponent<Engine::UiImage>();
            s->AddComponent<Engine::UiSlider>();
            // The sprite numbers run from 2 to 10 and the tenth icon starts again at 2, so the
            // cast relies on UiSprite having values up to 10.
            Add(root, 1500.0f + (i % 5) * 80, 760.0f + (i / 5) * 80, 64, 64)
                ->AddComponent<Engine::UiImage>()
                ->SetSprite(static_cast<Engine::UiSprite>(2 + i % 9));
        }
        // Room is set aside up front so that the lists need not grow while frames are being
        // measured.
        list.quads.reserve(4096);
        list.clips.reserve(32);
        // A few full frames run here so that work done only the first time is over before a caller
        // starts timing.
        for (int i = 0; i < 3; ++i) {
            runtime->RunFrame();
            ui->BuildFrame(list);
        }
    }
    ~FullScreenUi() {
        // The runtime, with the scene's widgets, goes before the UI system, and the store is the
        // last to be let go.
        runtime.reset();
        ui.reset();
        // Only a store set by this object is taken away; a renderer's store stays current.
        if (mbOwnStore) Engine::TextureStore::SetCurrent(nullptr);
    }
    bool mbOwnStore;
};


} // namespace FrostrunBench
