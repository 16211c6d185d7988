// A text label: UTF-8 text in DejaVu Sans at a size in canvas units, aligned to
// one of nine anchors in its rect, optionally wrapped at word boundaries and
// sized to fit (best fit between a minimum and a maximum), with an outline or a
// shadow. Laid out only when the text, size, style or rect changes; each frame
// copies the laid-out quads into the draw list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

enum class UiTextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class UiTextEffect { None, Outline, Shadow };

class UiText : public UiGraphic {
public:
    static constexpr std::size_t RESERVED_GLYPHS = 32; // laid out without growing up to this many
    static constexpr std::size_t RESERVED_LINES = 4;
    UiText();
    void ReadFields(const Json& fields) override;
    void Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) override;

    // ---- content ----
    const std::string& Text() const { return mText; }
    void SetText(std::string_view text);
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size);
    UiFontStyle Style() const { return mStyle; }
    void SetStyle(UiFontStyle style);
    UiTextAnchor Alignment() const { return mAlignment; }
    void SetAlignment(UiTextAnchor anchor);
    void SetWrap(bool bWrap);
    // Best fit picks the largest whole size in [minSize, maxSize] whose text fits the rect.
    void SetBestFit(bool bBestFit, float minSize, float maxSize);
    void SetLineSpacing(float factor);
    void SetEffect(UiTextEffect effect, const Color& color, Vec2 distance);

    // ---- layout results ----
    // Lays out now for this frame if anything changed (the UI system does it while drawing).
    void EnsureLayout(const UiNodeFrame& frame);
    float UsedFontSize() const { return mUsedSize; }   // canvas units, after best fit
    Vec2 TextSize() const;                             // the laid-out block in canvas units
    int LineCount() const { return static_cast<int>(mLines.size()); }
    int VisibleGlyphCount() const { return static_cast<int>(mGlyphQuads.size()); }
    // Where a caret before byte index goes, relative to the rect's top-left, in canvas units.
    Vec2 CaretPosition(std::size_t byteIndex) const;
    float LineHeight() const;                          // canvas units
    int LayoutCount() const { return mLayoutCount; }   // how often the text was laid out

private:
    struct Line {
        std::size_t begin, end; // bytes
        int width;              // pixels
    };
    struct Place {
        std::size_t byte;
        float x, y;             // pixels from the rect's top-left
    };

    void Layout(float width, float height, float scale);
    void BreakLines(GlyphAtlas& atlas, float maxWidth);
    bool Fits(GlyphAtlas& atlas, float width, float height);
    void Emit(GlyphAtlas& atlas, float width, float height);

    std::string mText;
    float mFontSize = 32;             // canvas units
    float mMinSize = 10, mMaxSize = 40;
    float mLineSpacing = 1;           // times the font's line skip
    UiFontStyle mStyle = UiFontStyle::Regular;
    UiTextAnchor mAlignment = UiTextAnchor::UpperLeft;
    UiTextEffect mEffect = UiTextEffect::None;
    Color mEffectColor = Color::Black().WithAlpha(0.5f);
    Vec2 mEffectDistance{2, 2};       // canvas units
    bool mbWrap = false;
    bool mbBestFit = false;

    // Layout cache: valid while the text and settings are unchanged and the rect has this size.
    std::vector<UiQuad> mGlyphQuads;  // pixels from the rect's top-left, white
    std::vector<Line> mLines;
    std::vector<Place> mPlaces;       // one per character, then one past the end
    GlyphAtlas* mAtlas = nullptr;     // the atlas the quads use; null when no font (valid while mFonts is current)
    const FontLibrary* mFonts = nullptr; // the library mAtlas belongs to; null before the first layout
    unsigned mAtlasGeneration = 0;
    int mLineHeightPixels = 0;
    float mLaidWidth = -1, mLaidHeight = -1, mLaidScale = -1; // pixels, pixels, pixels per unit
    float mUsedSize = 0;
    float mScale = 1;                 // pixels per canvas unit at the last layout
    int mBlockWidth = 0, mBlockHeight = 0; // pixels
    int mLayoutCount = 0;
    bool mbDirty = true;
};

} // namespace Engine
