#include "engine/ui/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int PADDING = 1; // pixels between glyphs so filtering does not bleed
constexpr int MAX_SIDE = 2048;

// Room for a few rows of glyphs to start with: a size shown only while a label
// scales (most are) uses a handful of letters, and the atlas doubles when it fills.
// The RGBA of a new texture or of one glyph while uploading, shared by every atlas:
// a label scaling through new sizes mid-run reuses the room the largest one made.
std::vector<std::uint8_t>& Scratch() {
    thread_local std::vector<std::uint8_t> scratch;
    return scratch;
}

int TextureSideFor(int pixelSize) {
    int side = 64;
    while (side < pixelSize * 4 && side < MAX_SIDE) side *= 2;
    return side;
}
} // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize)
    : mFont(font), mPixelSize(pixelSize), mTextureSize(TextureSideFor(pixelSize)) {
    if (mFont) {
        mLineHeight = TTF_FontHeight(mFont);
        mLineSkip = TTF_FontLineSkip(mFont);
    }
}

GlyphAtlas::~GlyphAtlas() {
    if (mTexture && mStore && mStore == TextureStore::Current()) mStore->Destroy(mTexture);
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codePoint) const {
    if (codePoint < DIRECT_GLYPHS) {
        const Slot& slot = mDirect[codePoint];
        return slot.bKnown ? &slot.glyph : nullptr;
    }
    auto it = mGlyphs.find(codePoint);
    return it != mGlyphs.end() ? &it->second : nullptr;
}

int GlyphAtlas::Advance(char32_t codePoint) const {
    if (const Glyph* known = Find(codePoint)) return known->advance;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!mFont || TTF_GlyphMetrics32(mFont, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
}

int GlyphAtlas::Kerning(char32_t previous, char32_t codePoint) const {
    if (!mFont || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(mFont, previous, codePoint);
}

void GlyphAtlas::ForgetTexture() {
    for (Slot& slot : mDirect) slot.bKnown = false;
    mGlyphs.clear();
    mGlyphCount = 0;
    mTexture = 0;
    mShelfX = mShelfY = mShelfHeight = 0;
    mbFullReported = false;
    ++mGeneration;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint) {
    TextureStore* store = TextureStore::Current();
    // Ids from another store mean nothing to this one: start the atlas again.
    if (store != mStore) {
        if (mGlyphCount != 0) ForgetTexture();
        mStore = store;
    }
    if (const Glyph* known = Find(codePoint)) return *known;
    Glyph glyph;
    Rasterize(codePoint, glyph); // may start the atlas again, larger
    ++mGlyphCount;
    if (codePoint < DIRECT_GLYPHS) {
        Slot& slot = mDirect[codePoint];
        slot.glyph = glyph;
        slot.bKnown = true;
        return slot.glyph;
    }
    return mGlyphs.emplace(codePoint, glyph).first->second;
}

void GlyphAtlas::Grow() {
    if (mTexture && mStore) mStore->Destroy(mTexture);
    ForgetTexture();
    mTextureSize *= 2;
}

void GlyphAtlas::Rasterize(char32_t codePoint, Glyph& glyph) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (!mFont) return;
    TTF_GlyphMetrics32(mFont, codePoint, &minx, &maxx, &miny, &maxy, &glyph.advance);
    if (codePoint <= 0x20 || codePoint == 0xA0) return; // blanks advance only
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(mFont, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    const int w = surface->w, h = surface->h;
    // The bitmap starts left of the pen when the glyph overhangs it.
    glyph.xOffset = std::min(minx, 0);
    glyph.width = w;
    glyph.height = h;

    auto nextShelf = [&] {
        if (mShelfX + w + PADDING > mTextureSize) {
            mShelfX = 0;
            mShelfY += mShelfHeight + PADDING;
            mShelfHeight = 0;
        }
    };
    nextShelf();
    // Full: the glyphs so far are given up and asked for again in a texture twice the size.
    while ((w + PADDING > mTextureSize || mShelfY + h + PADDING > mTextureSize) && mTextureSize < MAX_SIDE) {
        Grow();
        nextShelf();
    }
    if (w + PADDING > mTextureSize || mShelfY + h + PADDING > mTextureSize) {
        if (!mbFullReported) Log::Warning("Glyph atlas full");
        mbFullReported = true;
        glyph.width = glyph.height = 0;
        SDL_FreeSurface(surface);
        return;
    }
    const int x = mShelfX + PADDING, y = mShelfY + PADDING;
    mShelfX += w + PADDING;
    mShelfHeight = std::max(mShelfHeight, h);
    const float side = static_cast<float>(mTextureSize);
    glyph.u0 = x / side;
    glyph.v0 = y / side;
    glyph.u1 = (x + w) / side;
    glyph.v1 = (y + h) / side;

    if (mStore) {
        if (mTexture == 0) {
            std::vector<std::uint8_t>& blank = Scratch();
            blank.assign(static_cast<std::size_t>(mTextureSize) * mTextureSize * 4, 0);
            mTexture = mStore->Create(mTextureSize, mTextureSize, blank.data());
            if (mTexture == 0) Log::Warning("Glyph atlas texture could not be made");
        }
        if (mTexture != 0) {
            std::vector<std::uint8_t>& pixels = Scratch();
            pixels.resize(static_cast<std::size_t>(w) * h * 4);
            SDL_LockSurface(surface);
            for (int row = 0; row < h; ++row)
                std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * 4,
                            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
                            static_cast<std::size_t>(w) * 4);
            SDL_UnlockSurface(surface);
            mStore->Update(mTexture, x, y, w, h, pixels.data());
        }
    }
    SDL_FreeSurface(surface);
}

} // namespace Engine
