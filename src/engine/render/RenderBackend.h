// What draws a frame: the GL backend in a window, the headless one in tests and
// --headless runs. Both hold the textures the UI creates. Owned by Renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/TextureStore.h"

namespace Engine {

struct RenderFrame;

class RenderBackend : public TextureStore {
public:
    virtual bool IsHeadless() const = 0;
    virtual void Draw(const RenderFrame& frame) = 0;
    // The pixels of the frame last drawn, width*height*4 bytes, rows top to bottom.
    // False when there is nothing to read.
    virtual bool ReadPixels(const RenderFrame& frame, std::vector<std::uint8_t>& rgba) = 0;
    // Draw calls the last Draw issued (the headless one counts what GL would).
    virtual int DrawCalls() const = 0;
};

} // namespace Engine
