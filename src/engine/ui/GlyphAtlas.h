// The glyphs of one font at one pixel size, rasterised by SDL2_ttf on first use
// and packed into one texture, which starts small and doubles when it fills. UiText
// lays out and draws with it; glyphs already in the atlas cost nothing, so
// unchanged text never uploads again.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureStore.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // in the atlas texture
        int width = 0, height = 0;            // pixels; 0 for blanks (no quad)
        int xOffset = 0;                      // pixels from the pen to the bitmap's left edge
        int advance = 0;                      // pixels
    };

    // font is owned by the FontLibrary and outlives the atlas.
    GlyphAtlas(TTF_Font* font, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Rasterises and uploads the glyph the first time it is asked for.
    const Glyph& Get(char32_t codePoint);
    // Advance only: no rasterising (for measuring).
    int Advance(char32_t codePoint) const;
    int Kerning(char32_t previous, char32_t codePoint) const;
    int LineHeight() const { return mLineHeight; }   // the bitmap height of a line
    int LineSkip() const { return mLineSkip; }       // baseline to baseline
    int PixelSize() const { return mPixelSize; }
    TextureId Texture() const { return mTexture; }   // 0 until the first glyph, or with no store
    int TextureSize() const { return mTextureSize; }
    // Changes when the atlas starts again (a new texture store, or it grew): laid-out texts
    // must lay out again.
    unsigned Generation() const { return mGeneration; }
    // False once the renderer's store changed: the next Get starts the atlas again.
    bool InCurrentStore() const { return mGlyphCount == 0 || mStore == TextureStore::Current(); }

    // Latin-1 glyphs are kept by index in room made with the atlas, so a label
    // scaling through new sizes mid-run adds them without allocating.
    static constexpr char32_t DIRECT_GLYPHS = 256;

private:
    void Rasterize(char32_t codePoint, Glyph& glyph);
    void ForgetTexture();
    void Grow(); // drops the texture and every glyph, and doubles the side
    const Glyph* Find(char32_t codePoint) const; // null until rasterised
    struct Slot {
        Glyph glyph;
        bool bKnown = false;
    };

    TTF_Font* mFont;                                 // not owned
    std::array<Slot, DIRECT_GLYPHS> mDirect{};       // by code point, inside the atlas itself
    std::unordered_map<char32_t, Glyph> mGlyphs;     // the code points past them
    std::size_t mGlyphCount = 0;                     // rasterised, in both
    TextureStore* mStore = nullptr;                  // where mTexture lives; null means not made
    TextureId mTexture = 0;
    int mPixelSize;
    int mTextureSize;                                // pixels per side
    int mLineHeight = 0;
    int mLineSkip = 0;
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;  // packing cursor, pixels
    unsigned mGeneration = 0;
    bool mbFullReported = false;
};

} // namespace Engine
