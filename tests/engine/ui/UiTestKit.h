// Shared pieces for the UI tests: an in-memory texture store that counts
// uploads, and a scene with a UI system and one canvas to build widgets on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace UiTest {

class MemoryTextureStore : public Engine::TextureStore {
public:
    struct Texture {
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    Engine::TextureId Create(int width, int height, const std::uint8_t* rgba) override {
        ++creates;
        Engine::TextureId id = mNext++;
        textures[id] = {width, height, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(width) * height * 4)};
        return id;
    }
    void Update(Engine::TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override {
        ++updates;
        auto it = textures.find(id);
        if (it == textures.end()) return;
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width * 4; ++col)
                it->second.rgba[(static_cast<std::size_t>(y + row) * it->second.width + x) * 4 + col] =
                    rgba[static_cast<std::size_t>(row) * width * 4 + col];
    }
    void Destroy(Engine::TextureId id) override { textures.erase(id); }
    bool Size(Engine::TextureId id, int& width, int& height) const override {
        auto it = textures.find(id);
        if (it == textures.end()) return false;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    std::uint8_t AlphaAt(Engine::TextureId id, int x, int y) const {
        const Texture& t = textures.at(id);
        return t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
    }

    std::map<Engine::TextureId, Texture> textures;
    int creates = 0;
    int updates = 0;

private:
    Engine::TextureId mNext = 1;
};

// A runtime at 60 frames a second, a texture store, a UI system and a canvas
// (reference 1080x1920, window 1080x1920 so canvas units are pixels).
struct UiWorld {
    UiWorld() {
        Engine::TextureStore::SetCurrent(&store);
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Engine::Canvas::SetScreenSize(1080, 1920);
        canvasObject = scene().CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetMatchWidthOrHeight(0.5f);
        list.quads.reserve(4096);
        list.clips.reserve(64);
    }
    ~UiWorld() {
        runtime.reset();
        ui.reset();
        Engine::TextureStore::SetCurrent(nullptr);
    }
    Engine::Scene& scene() { return runtime->GetScene(); }

    // A child with a rect: anchors both at anchor, pivot centred, position and size in canvas units.
    Engine::GameObject* Add(const char* name, Engine::GameObject* parent, Engine::Vec2 position, Engine::Vec2 size,
                            Engine::Vec2 anchor = {0, 0}, Engine::Vec2 pivot = {0, 0}) {
        Engine::GameObject* o = scene().CreateGameObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return o;
    }
    void Frame() {
        runtime->RunFrame();
        ui->BuildFrame(list);
    }

    MemoryTextureStore store;
    std::unique_ptr<Engine::UiSystem> ui = std::make_unique<Engine::UiSystem>();
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::UiDrawList list;
};

} // namespace UiTest
