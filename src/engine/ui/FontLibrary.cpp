/*
 * Opens a font the first time a style and pixel size is asked for, and hands back the same atlas
 * from then on. LoadedFace reads a style's file into memory once, and Atlas opens each size over
 * those shared bytes, so they must stay in place as long as the fonts are open.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace Engine {

FontLibrary::FontLibrary() {
    mSizes.reserve(SIZES_RESERVE);
    if (TTF_Init() == 0) mbTtfStarted = true;
    else Log::Error("SDL_ttf could not start");
}

FontLibrary::~FontLibrary() {
    for (Sized& s : mSizes) {
        // The atlas holds the font pointer, so it goes before the font, and the fonts close before
        // TTF_Quit.
        s.atlas.reset();
        if (s.font) TTF_CloseFont(s.font);
    }
    if (mbTtfStarted) TTF_Quit();
}

FontLibrary::Face& FontLibrary::LoadedFace(UiFontStyle style) {
    Face& face = mFaces[style == UiFontStyle::Bold ? 1 : 0];
    if (!face.bTried) {
        // Set before reading, so a missing file is tried and logged only once.
        face.bTried = true;
        const char* path = style == UiFontStyle::Bold ? BOLD_PATH : REGULAR_PATH;
        std::ifstream in(path, std::ios::binary);
        face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        face.bLoaded = mbTtfStarted && !face.file.empty();
        if (!face.bLoaded) Log::Error(std::string("UI font could not be loaded: ") + path);
    }
    return face;
}

GlyphAtlas* FontLibrary::Atlas(UiFontStyle style, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    for (Sized& s : mSizes)
        if (s.style == style && s.pixelSize == pixelSize) return s.atlas.get();
    Face& face = LoadedFace(style);
    if (!face.bLoaded) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(face.file.data(), static_cast<int>(face.file.size()));
    // The 1 makes SDL_ttf close rw, also when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error("UI font could not be opened at this size");
        return nullptr;
    }
    mSizes.push_back(
        {.style = style, .pixelSize = pixelSize, .font = font, .atlas = std::make_unique<GlyphAtlas>(font, pixelSize)});
    // The atlas lives on the heap, so this pointer stays valid when the list grows.
    return mSizes.back().atlas.get();
}

bool FontLibrary::HasGlyph(UiFontStyle style, char32_t codePoint) {
    // One fixed size serves every query, so repeated checks reuse a single atlas per style.
    GlyphAtlas* atlas = Atlas(style, 16);
    if (!atlas) return false;
    for (Sized& s : mSizes)
        if (s.atlas.get() == atlas) return TTF_GlyphIsProvided32(s.font, codePoint) != 0;
    return false;
}

} // namespace Engine
