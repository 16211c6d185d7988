// The UI's fonts (DejaVu Sans regular and bold from the system's fonts-dejavu-core)
// opened through SDL2_ttf once per pixel size, each with its glyph atlas.
// Owned by the UiSystem; UiText asks it for the atlas of its style and size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

enum class UiFontStyle { Regular, Bold };

class FontLibrary {
public:
    static constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static constexpr std::size_t SIZES_RESERVE = 256; // style and size pairs opened without growing the list

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null (logged once per style) when the font cannot be opened.
    GlyphAtlas* Atlas(UiFontStyle style, int pixelSize);
    // Whether the font draws this character itself (not the missing-glyph box).
    bool HasGlyph(UiFontStyle style, char32_t codePoint);
    int AtlasCount() const { return static_cast<int>(mSizes.size()); }

private:
    struct Face {
        std::vector<char> file;  // the font file, read once; SDL_ttf reads from it
        bool bTried = false;
        bool bLoaded = false;
    };
    struct Sized {
        UiFontStyle style;
        int pixelSize;
        TTF_Font* font;          // owned; closed in the destructor
        std::unique_ptr<GlyphAtlas> atlas;
    };

    Face& LoadedFace(UiFontStyle style);

    Face mFaces[2];
    std::vector<Sized> mSizes;
    bool mbTtfStarted = false;   // this library called TTF_Init
};

} // namespace Engine
