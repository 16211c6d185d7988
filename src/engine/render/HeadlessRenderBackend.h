// The backend of --headless runs and tests: takes frames without any GL call,
// counts the draw calls GL would make, and keeps texture pixels in memory so
// tests can read back what the UI uploaded.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

class HeadlessRenderBackend : public RenderBackend {
public:
    // ---- RenderBackend ----
    bool IsHeadless() const override { return true; }
    void Draw(const RenderFrame& frame) override;
    // A software clear: every pixel is the frame's clear colour (there is no rasteriser).
    bool ReadPixels(const RenderFrame& frame, std::vector<std::uint8_t>& rgba) override;
    int DrawCalls() const override { return mDrawCalls; }

    // ---- TextureStore ----
    TextureId Create(int width, int height, const std::uint8_t* rgba) override;
    void Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    void Destroy(TextureId id) override;
    bool Size(TextureId id, int& width, int& height) const override;

    // ---- for tests ----
    // The texture's pixels (rows top to bottom); null for an unknown id.
    const std::vector<std::uint8_t>* Pixels(TextureId id) const;
    int FramesDrawn() const { return mFramesDrawn; }

private:
    struct Texture {
        int width = 0, height = 0; // pixels
        std::vector<std::uint8_t> rgba;
    };
    std::unordered_map<TextureId, Texture> mTextures;
    TextureId mNextId = 1;
    int mDrawCalls = 0;
    int mFramesDrawn = 0;
};

} // namespace Engine
