// Textures by id for UI images and glyph atlases. The GL renderer uploads them;
// the headless renderer keeps the pixels so tests can read them back.
#pragma once

#include <cstdint>

namespace Engine {

using TextureId = std::uint32_t; // 0 = none

class TextureStore {
public:
    virtual ~TextureStore() = default;
    // rgba: width*height*4 bytes, rows top to bottom. Returns 0 on failure.
    virtual TextureId Create(int width, int height, const std::uint8_t* rgba) = 0;
    // Replaces a sub-rectangle (glyph atlas growth, changed text).
    virtual void Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void Destroy(TextureId id) = 0;
    virtual bool Size(TextureId id, int& width, int& height) const = 0;

    // The store the running renderer provides; null before one exists.
    static TextureStore* Current();
    static void SetCurrent(TextureStore* store);
};

} // namespace Engine
