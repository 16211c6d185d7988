// What the UI toolkit hands the renderer each frame: textured, tinted quads in
// window pixels (origin top-left, y down), in drawing order, each with an
// optional clip rectangle. The renderer draws them over the 3D scene; the
// headless renderer keeps them for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/TextureStore.h"

namespace Engine {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0; // pixels
};

struct UiQuad {
    UiRect rect;                        // where, in window pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // texture coordinates (0..1, v down)
    Color color = Color::White();       // multiplies the texture (premultiplied alpha is not assumed)
    TextureId texture = 0;              // 0 = plain colour
    int clip = -1;                      // index into UiDrawList::clips; -1 = no clipping
};

class UiDrawList {
public:
    void Clear() {
        quads.clear();
        clips.clear();
    }
    void Add(const UiQuad& quad) { quads.push_back(quad); }
    int AddClip(const UiRect& rect) {
        clips.push_back(rect);
        return static_cast<int>(clips.size()) - 1;
    }

    std::vector<UiQuad> quads; // reserved by the owner; cleared, not freed, each frame
    std::vector<UiRect> clips;
};

} // namespace Engine
