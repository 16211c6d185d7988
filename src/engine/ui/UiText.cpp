/*
 * Turns a UTF-8 string into textured quads and caret places, cached in pixels from the rect's
 * top-left. Setters that affect layout mark it dirty; Fill calls EnsureLayout, which runs Layout
 * when that flag, the pixel size, the scale or the font atlas has changed. Layout picks a size,
 * BreakLines splits the text into byte ranges, and Emit turns the ranges into quads and places.
 * Fill then offsets and colours copies of the quads, so moving or recolouring a label needs no
 * layout. The size and caret queries read the cache and divide by its scale, so they describe the
 * last layout.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
// NAMES follows the order of UiTextAnchor, so the index found is the enum value: "MiddleRight"
// sits at 5. A name that matches nothing returns the fallback, which lets ReadFields keep the
// current alignment.
UiTextAnchor AnchorFromName(std::string_view name, UiTextAnchor fallback) {
    static constexpr std::string_view NAMES[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (NAMES[i] == name) return static_cast<UiTextAnchor>(i);
    return fallback;
}
} // namespace

UiText::UiText() {
    SetRaycastTarget(false);
    // Room for a HUD label's longest text, so counters and pop-ups that grow mid-run lay out in place.
    mGlyphQuads.reserve(RESERVED_GLYPHS);
    // One more than the glyphs, because Emit adds a place past the last character.
    mPlaces.reserve(RESERVED_GLYPHS + 1);
    mLines.reserve(RESERVED_LINES);
}

void UiText::ReadFields(const Json& fields) {
    UiGraphic::ReadFields(fields);
    if (!JsonReader::Member(fields, "raycastTarget")) SetRaycastTarget(false);
    mText = JsonReader::GetString(fields, "text", mText);
    mFontSize = JsonReader::GetFloat(fields, "fontSize", mFontSize);
    mStyle = JsonReader::GetBool(fields, "bold", mStyle == UiFontStyle::Bold) ? UiFontStyle::Bold : UiFontStyle::Regular;
    mAlignment = AnchorFromName(JsonReader::GetString(fields, "alignment"), mAlignment);
    mbWrap = JsonReader::GetBool(fields, "wrap", mbWrap);
    mbBestFit = JsonReader::GetBool(fields, "bestFit", mbBestFit);
    mMinSize = JsonReader::GetFloat(fields, "minSize", mMinSize);
    mMaxSize = JsonReader::GetFloat(fields, "maxSize", mMaxSize);
    mLineSpacing = JsonReader::GetFloat(fields, "lineSpacing", mLineSpacing);
    // Unlike the style or wrap, which default to their current values, a missing effect resets to
    // none, and so does an unknown name.
    std::string effect = JsonReader::GetString(fields, "effect", "none");
    mEffect = effect == "outline" ? UiTextEffect::Outline : effect == "shadow" ? UiTextEffect::Shadow : UiTextEffect::None;
    mEffectColor = UiFields::GetColor(fields, "effectColor", mEffectColor);
    mEffectDistance = UiFields::GetVec2(fields, "effectDistance", mEffectDistance);
    mbDirty = true;
}

void UiText::SetText(std::string_view text) {
    if (text == mText) return;
    mText = text;
    mbDirty = true;
}

void UiText::SetFontSize(float size) {
    if (size != mFontSize) { mFontSize = size; mbDirty = true; }
}
void UiText::SetStyle(UiFontStyle style) {
    if (style != mStyle) { mStyle = style; mbDirty = true; }
}
void UiText::SetAlignment(UiTextAnchor anchor) {
    if (anchor != mAlignment) { mAlignment = anchor; mbDirty = true; }
}
void UiText::SetWrap(bool bWrap) {
    if (bWrap != mbWrap) { mbWrap = bWrap; mbDirty = true; }
}
// Marks the layout dirty even when the values are the same, so a call costs a layout at the next
// EnsureLayout.
void UiText::SetBestFit(bool bBestFit, float minSize, float maxSize) {
    mbBestFit = bBestFit;
    mMinSize = minSize;
    mMaxSize = maxSize;
    mbDirty = true;
}
void UiText::SetLineSpacing(float factor) {
    if (factor != mLineSpacing) { mLineSpacing = factor; mbDirty = true; }
}
void UiText::SetEffect(UiTextEffect effect, const Color& color, Vec2 distance) {
    // The effect is applied while drawing: no new layout needed.
    mEffect = effect;
    mEffectColor = color;
    mEffectDistance = distance;
}

void UiText::EnsureLayout(const UiNodeFrame& frame) {
    UiRect px = frame.PixelRect();
    float scale = frame.mapScale.y;
    UiSystem* ui = UiSystem::Current();
    // The cached quads hold texture coordinates of one atlas generation, so a newer generation
    // forces a layout. The library is compared first because mAtlas belongs to it and must not be
    // dereferenced once another library is current. A null mAtlas counts as unchanged, so a
    // missing font is not looked up again every frame.
    const bool bSameAtlas = ui && &ui->Fonts() == mFonts && (!mAtlas || (mAtlas->Generation() == mAtlasGeneration && mAtlas->InCurrentStore()));
    if (!mbDirty && bSameAtlas && px.w == mLaidWidth && px.h == mLaidHeight && scale == mLaidScale) return;
    Layout(px.w, px.h, scale);
}

// Greedy breaking in whole pixels. With maxWidth 50, advances of 10 and no kerning, "abc defgh"
// reaches 60 at 'e', so the line ends at byte 3 with width 30 and "defgh" is measured afresh from
// byte 4.
void UiText::BreakLines(GlyphAtlas& atlas, float maxWidth) {
    mLines.clear();
    const std::string_view text = mText;
    std::size_t i = 0, lineStart = 0;
    std::size_t spaceBegin = std::string::npos, spaceEnd = 0;
    int lineWidth = 0, widthBeforeSpace = 0;
    char32_t previous = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = Utf8::Next(text, i);
        if (cp == '\n') {
            mLines.push_back({.begin = lineStart, .end = start, .width = lineWidth});
            lineStart = i;
            lineWidth = 0;
            spaceBegin = std::string::npos;
            previous = 0;
            continue;
        }
        const int advance = atlas.Advance(cp) + atlas.Kerning(previous, cp);
        // A space never starts a break, so trailing spaces may hang past the edge. Requiring start
        // > lineStart puts at least one character on a line; without it a glyph wider than
        // maxWidth would loop forever.
        if (mbWrap && cp != ' ' && start > lineStart && lineWidth + advance > maxWidth) {
            if (spaceBegin != std::string::npos) {
                // Break at the last space; the word after it starts the next line.
                mLines.push_back({.begin = lineStart, .end = spaceBegin, .width = widthBeforeSpace});
                // Rewinding i makes the loop measure the moved word again, since its width was
                // counted into the line just closed.
                lineStart = i = spaceEnd;
            } else {
                // One word longer than the line: break inside it.
                mLines.push_back({.begin = lineStart, .end = start, .width = lineWidth});
                lineStart = i = start;
            }
            lineWidth = 0;
            spaceBegin = std::string::npos;
            previous = 0;
            continue;
        }
        // In a run of spaces the last one is the break point; the earlier ones stay in the line
        // and count in its width.
        if (cp == ' ') {
            spaceBegin = start;
            spaceEnd = i;
            widthBeforeSpace = lineWidth;
        }
        lineWidth += advance;
        previous = cp;
    }
    // Pushed even when empty, so mLines has at least one entry: "" gives one line and "a\n" gives
    // two. Fits relies on this when it subtracts one from the size.
    mLines.push_back({.begin = lineStart, .end = text.size(), .width = lineWidth});
}

// Overwrites mLines with the breaks for this trial size. The last line counts its full height
// rather than a skip: three lines with skip 20, spacing 1 and line height 24 need 2 * 20 + 24 = 64
// pixels.
bool UiText::Fits(GlyphAtlas& atlas, float width, float height) {
    BreakLines(atlas, width);
    int widest = 0;
    for (const Line& line : mLines) widest = std::max(widest, line.width);
    float blockHeight = (mLines.size() - 1) * atlas.LineSkip() * mLineSpacing + atlas.LineHeight();
    return widest <= width && blockHeight <= height;
}

void UiText::Layout(float width, float height, float scale) {
    ++mLayoutCount;
    mbDirty = false;
    mLaidWidth = width;
    mLaidHeight = height;
    mLaidScale = scale;
    // The size queries divide by mScale, so it must stay above zero. mLaidScale keeps the raw
    // value, which EnsureLayout compares with the frame's.
    mScale = scale > 0 ? scale : 1;
    mGlyphQuads.clear();
    mPlaces.clear();
    mLines.clear();
    mAtlas = nullptr;
    mFonts = nullptr;
    mLineHeightPixels = 0;
    mBlockWidth = mBlockHeight = 0;
    UiSystem* ui = UiSystem::Current();
    if (!ui) return;
    FontLibrary& fonts = ui->Fonts();
    // Recorded before an atlas is requested, so that a layout that finds no font still counts as
    // done for this library.
    mFonts = &fonts;
    // Canvas units to whole pixels, at least 1: size 10 at scale 1.5 asks for a 15 pixel atlas.
    auto pixelsFor = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * mScale))); };

    float size = mFontSize;
    if (mbBestFit) {
        // Binary search over whole sizes: the largest that fits, else the minimum.
        int lo = static_cast<int>(std::ceil(mMinSize)), hi = static_cast<int>(std::floor(mMaxSize));
        int best = lo;
        while (lo <= hi) {
            // From 10 to 40 the first trial is 25; if it fits, the search goes on in 26 to 40,
            // otherwise in 10 to 24.
            int mid = (lo + hi) / 2;
            GlyphAtlas* trial = fonts.Atlas(mStyle, pixelsFor(static_cast<float>(mid)));
            if (trial && Fits(*trial, width, height)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    mUsedSize = size;
    mAtlas = fonts.Atlas(mStyle, pixelsFor(size));
    if (!mAtlas) return;
    mLineHeightPixels = mAtlas->LineHeight();
    // Needed after best fit too, since the last trial may have left breaks for a size that was not
    // chosen.
    BreakLines(*mAtlas, width);
    // A glyph that made the atlas grow left the quads before it pointing at the old texture.
    for (unsigned generation = mAtlas->Generation();; generation = mAtlas->Generation()) {
        Emit(*mAtlas, width, height);
        if (mAtlas->Generation() == generation) break;
        // Emit appends, so the repeated pass has to start from empty lists or glyphs would appear
        // twice. The line breaks are only read by Emit and stay.
        mGlyphQuads.clear();
        mPlaces.clear();
        mBlockWidth = mBlockHeight = 0;
    }
    mAtlasGeneration = mAtlas->Generation();
}

void UiText::Emit(GlyphAtlas& atlas, float width, float height) {
    const std::string_view text = mText;
    const float skip = atlas.LineSkip() * mLineSpacing;
    const int lineCount = static_cast<int>(mLines.size());
    mBlockHeight = static_cast<int>(std::lround((lineCount - 1) * skip)) + atlas.LineHeight();
    // The anchors run row by row in threes: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(mAlignment) % 3;
    const int row = static_cast<int>(mAlignment) / 3;
    // In a rect 100 high, a block of 64 starts at 0, 18 or 36. A block taller than the rect gets a
    // negative top in the middle and lower rows and sticks out.
    float top = row == 0 ? 0.0f : row == 1 ? (height - mBlockHeight) * 0.5f : height - mBlockHeight;
    for (int l = 0; l < lineCount; ++l) {
        const Line& line = mLines[l];
        mBlockWidth = std::max(mBlockWidth, line.width);
        float left = column == 0 ? 0.0f : column == 1 ? (width - line.width) * 0.5f : width - line.width;
        // Whole pixels keep the glyph bitmaps sharp.
        float penX = std::round(left);
        // Rounded from the exact offset for each line, so a fractional skip does not add up its
        // rounding error.
        float y = std::round(top + l * skip);
        char32_t previous = 0;
        // Characters between lines (the break's space or newline) take the end of the line before.
        std::size_t from = l == 0 ? 0 : mLines[l - 1].end;
        for (std::size_t b = from; b < line.begin; b = Utf8::NextBoundary(text, b)) mPlaces.push_back({.byte = b, .x = penX, .y = y});
        for (std::size_t i = line.begin; i < line.end;) {
            const std::size_t start = i;
            const char32_t cp = Utf8::Next(text, i);
            penX += atlas.Kerning(previous, cp);
            mPlaces.push_back({.byte = start, .x = penX, .y = y});
            // Fetching a glyph can make the atlas grow, which is why Layout compares generations
            // after the pass.
            const GlyphAtlas::Glyph& g = atlas.Get(cp);
            // A glyph without a bitmap moves the pen but adds no quad, so VisibleGlyphCount leaves
            // it out.
            if (g.width > 0) {
                UiQuad q;
                q.rect = {penX + g.xOffset, y, static_cast<float>(g.width), static_cast<float>(g.height)};
                q.u0 = g.u0; q.v0 = g.v0; q.u1 = g.u1; q.v1 = g.v1;
                mGlyphQuads.push_back(q);
            }
            penX += g.advance;
            previous = cp;
        }
        if (l == lineCount - 1) {
            for (std::size_t b = line.end; b < text.size(); b = Utf8::NextBoundary(text, b)) mPlaces.push_back({.byte = b, .x = penX, .y = y});
            // Gives the caret a place after the last character, and the only place when the text
            // is empty.
            mPlaces.push_back({.byte = text.size(), .x = penX, .y = y});
        }
    }
    // Read after the last glyph is fetched, because a fetch may have replaced the texture.
    const TextureId texture = atlas.Texture();
    for (UiQuad& q : mGlyphQuads) q.texture = texture;
}

void UiText::Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) {
    EnsureLayout(frame);
    if (mGlyphQuads.empty()) return;
    const UiRect px = frame.PixelRect();
    const Color main = DrawnColor();
    auto addAll = [&](float dx, float dy, const Color& color) {
        for (const UiQuad& g : mGlyphQuads) {
            UiQuad q = g;
            q.rect.x += px.x + dx;
            q.rect.y += px.y + dy;
            q.color = color;
            q.clip = clip;
            list.Add(q);
        }
    };
    if (mEffect != UiTextEffect::None) {
        Color effect = mEffectColor;
        // Fading the label fades its effect too: an effect alpha of 0.5 under a text alpha of 0.4
        // gives 0.2.
        effect.a *= main.a;
        const float dx = mEffectDistance.x * frame.mapScale.x, dy = mEffectDistance.y * frame.mapScale.y;
        if (mEffect == UiTextEffect::Shadow) {
            addAll(dx, dy, effect);
        } else {
            // An outline is four diagonal copies, so it costs five times the quads of plain text.
            // A distance of 2 at scale 1.5 shifts them 3 pixels each way.
            addAll(dx, dy, effect);
            addAll(-dx, dy, effect);
            addAll(dx, -dy, effect);
            addAll(-dx, -dy, effect);
        }
    }
    addAll(0, 0, main);
}

Vec2 UiText::TextSize() const { return {mBlockWidth / mScale, mBlockHeight / mScale}; }

// With no line height from a font, the font size stands in.
float UiText::LineHeight() const { return mLineHeightPixels > 0 ? mLineHeightPixels / mScale : mFontSize; }

// Places are stored in byte order, so the first one at or after the index is taken. An index
// inside a multi-byte character yields the next character's place, and one past the end yields the
// last place.
Vec2 UiText::CaretPosition(std::size_t byteIndex) const {
    for (const Place& p : mPlaces)
        if (p.byte >= byteIndex) return {p.x / mScale, p.y / mScale};
    return mPlaces.empty() ? Vec2{} : Vec2{mPlaces.back().x / mScale, mPlaces.back().y / mScale};
}

} // namespace Engine
