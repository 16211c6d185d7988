// Draws the UI's sprites into RGBA pixels from signed distances, so every edge
// is anti-aliased at any texture size. UiSpriteAtlas calls it once per sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/UiSprite.h"

namespace Engine {

class ShapeRasterizer {
public:
    // size*size*4 bytes, white with coverage in alpha, rows top to bottom.
    static std::vector<std::uint8_t> Rasterize(UiSprite sprite, int size);
    // Signed distance in units of the sprite's width (negative inside), at (x, y) in 0..1.
    static float Distance(UiSprite sprite, float x, float y);
    // The rounded panel's corner radius as a fraction of its texture (the 9-slice border).
    static constexpr float PANEL_CORNER = 0.375f;
};

} // namespace Engine
