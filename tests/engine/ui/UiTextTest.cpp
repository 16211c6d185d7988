/*
 * Checks text layout, glyph atlases and text drawing in an in-memory UI world, so that results can
 * be read back as sizes, quads and pixels. The usual path is to set properties on a text
 * component, run Frame(), and then read what that frame left in the component, the draw list and
 * the texture store. The store also counts texture creations and updates, which is how the caching
 * test tells reused work from repeated work. The last test needs no world: it installs a store by
 * hand and drives the font library and its atlases directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiText.h"

using Engine::GameObject;
using Engine::UiText;
using Engine::UiTextAnchor;

namespace {
// One text component in a world of its own, at (100, 100) with font size 40. The expected numbers
// in the tests rest on these values: with the default size the label spans x 100 to 700 and y 100
// to 400 on the canvas.
struct Label : UiTest::UiWorld {
    explicit Label(Engine::Vec2 size = {600, 300}) {
        GameObject* o = Add("Label", nullptr, {100, 100}, size);
        text = o->AddComponent<UiText>();
        text->SetFontSize(40);
    }
    UiText* text = nullptr;
};
} // namespace

TEST(UiText, BlockSizeGrowsWithTextAndLines) {
    Label label;
    label.text->SetText("Snow");
    label.Frame();
    const Engine::Vec2 one = label.text->TextSize();
    EXPECT_GT(one.x, 40.0f);  // four letters at 40 units are wider than one em
    EXPECT_LT(one.x, 160.0f);
    EXPECT_GE(one.y, 40.0f);
    EXPECT_LT(one.y, 60.0f);

    label.text->SetText("SnowSnow");
    label.Frame();
    // Twice the letters should give twice the width. The tolerance of 2 units leaves room for
    // small differences where the two words join.
    EXPECT_NEAR(label.text->TextSize().x, 2 * one.x, 2.0f);

    label.text->SetText("Snow\nSnow\nSnow");
    label.Frame();
    EXPECT_EQ(label.text->LineCount(), 3);
    // The block is as wide as its widest line, so three equal lines measure the same as one.
    EXPECT_NEAR(label.text->TextSize().x, one.x, 0.5f);
    // The factor is 2.5 and not 3, so the height of a block need not be an exact multiple of one
    // line. If one line is 48 high, for example, three lines must come out above 120.
    EXPECT_GT(label.text->TextSize().y, 2.5f * one.y);
}

TEST(UiText, WrapsAtSpacesAndSplitsLongWords) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool bWrap;
        int lines; // 0: enough lines to hold the unwrapped width
    };
    const Case cases[] = {
        {"fits on one line", "Go sledding", 600, true, 1},
        {"wrap off never breaks", "one two three four five six seven", 200, false, 1},
        {"breaks between words", "one two three four five six seven", 200, true, 4},
        {"a word longer than the line is split", "Schneeschuhwanderung", 150, true, 0},
        {"newlines always break", "a\nb", 600, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A height of 800 is ample for these few lines at size 40, so the width alone decides
        // where lines break.
        Label label({c.width, 800});
        label.text->SetWrap(c.bWrap);
        label.text->SetText(c.text);
        label.Frame();
        if (c.lines > 0) {
            EXPECT_EQ(label.text->LineCount(), c.lines);
        } else {
            // Measures the same text on one line. SetWrap is not called, so this relies on
            // wrapping being off by default; a wrapped label would report a width cut down to the
            // rect.
            Label unwrapped({c.width, 800});
            unwrapped.text->SetText(c.text);
            unwrapped.Frame();
            // The fewest lines that could hold the word. A word 400 wide in a 150 wide label gives
            // ceil(2.67) = 3, so 3 or 4 lines pass. The spare line is allowed because a split
            // falls between letters and can leave a gap at the end of each line.
            const int needed = static_cast<int>(std::ceil(unwrapped.text->TextSize().x / c.width));
            // Guards the case itself: if the word fitted on one line, nothing would have to be
            // split.
            EXPECT_GE(needed, 2);
            EXPECT_GE(label.text->LineCount(), needed);
            EXPECT_LE(label.text->LineCount(), needed + 1);
        }
        if (c.bWrap) {
            EXPECT_LE(label.text->TextSize().x, c.width);
        }
        // Every letter is drawn once, spaces and newlines are not.
        int letters = 0;
        // This counts bytes, which equals letters only while the case texts are plain ASCII. An
        // accented letter takes two bytes in UTF-8 and would be counted twice. "Go sledding" gives
        // 10.
        for (const char* p = c.text; *p; ++p) letters += (*p != ' ' && *p != '\n');
        EXPECT_EQ(label.text->VisibleGlyphCount(), letters);
    }
}

TEST(UiText, AlignmentPlacesTheBlockInTheRect) {
    struct Case {
        UiTextAnchor anchor;
        float fx, fy; // where the block sits: 0 start, 0.5 middle, 1 end
    };
    const Case cases[] = {{UiTextAnchor::UpperLeft, 0, 0},     {UiTextAnchor::UpperCenter, 0.5f, 0},
                          {UiTextAnchor::MiddleRight, 1, 0.5f}, {UiTextAnchor::LowerLeft, 0, 1},
                          {UiTextAnchor::MiddleCenter, 0.5f, 0.5f}, {UiTextAnchor::LowerRight, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        Label label({600, 300});
        label.text->SetText("Hi");
        label.text->SetAlignment(c.anchor);
        label.Frame();
        // The caret before the first letter is the block's top-left.
        Engine::Vec2 at = label.text->CaretPosition(0);
        Engine::Vec2 size = label.text->TextSize();
        // The space left over is shared out by the factor. For a block 50 wide, 550 is left, so a
        // centred block starts at 275 and a right-aligned one at 550. The caret position is
        // relative to the label, so the label's own offset of 100 does not appear here.
        EXPECT_NEAR(at.x, (600 - size.x) * c.fx, 1.0f);
        EXPECT_NEAR(at.y, (300 - size.y) * c.fy, 1.0f);
        // The first glyph quad lies inside the label's rect.
        ASSERT_FALSE(label.list.quads.empty());
        const Engine::UiRect& q = label.list.quads.front().rect;
        // Quads are in canvas coordinates, unlike the caret above, so the limits are the label's
        // edges at 100 and 700 with one unit of slack.
        EXPECT_GE(q.x, 99.0f);
        EXPECT_LE(q.x + q.w, 701.0f);
    }
}

TEST(UiText, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        float width, height;
        float minSize, maxSize;
        // With both flags false the size must land between the limits, and the test then also
        // checks that the next size up is too big.
        bool bExpectMax, bExpectMin;
    };
    const Case cases[] = {
        {"short text gets the maximum", "OK", 400, 200, 10, 60, true, false},
        {"long text shrinks", "A much longer line of text for a small label", 300, 60, 10, 60, false, false},
        {"impossible text stops at the minimum", "An impossible amount of text for a label this small", 40, 10, 12, 60, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label label({c.width, c.height});
        // Best fit chooses the size from this range, in place of the fixed 40 set by Label.
        label.text->SetBestFit(true, c.minSize, c.maxSize);
        label.text->SetText(c.text);
        label.Frame();
        const float used = label.text->UsedFontSize();
        EXPECT_GE(used, c.minSize);
        EXPECT_LE(used, c.maxSize);
        if (c.bExpectMax) {
            EXPECT_EQ(used, c.maxSize);
        }
        if (c.bExpectMin) {
            EXPECT_EQ(used, c.minSize);
        }
        // At the minimum size the text may overflow, because it is not allowed to shrink further.
        // Only the other cases promise that it fits.
        if (!c.bExpectMin) {
            EXPECT_LE(label.text->TextSize().x, c.width);
            EXPECT_LE(label.text->TextSize().y, c.height);
        }
        if (!c.bExpectMax && !c.bExpectMin) {
            // One size larger no longer fits.
            Label bigger({c.width, c.height});
            // A second label of the same rect with a fixed size and no best fit. Only its width is
            // compared, which suits a case whose long single line runs out of width first. A new
            // case limited by height would need a height check too.
            bigger.text->SetFontSize(used + 1);
            bigger.text->SetText(c.text);
            bigger.Frame();
            EXPECT_GT(bigger.text->TextSize().x, c.width);
        }
    }
}

TEST(UiText, UnchangedTextIsNeitherLaidOutNorUploadedAgain) {
    Label label;
    label.text->SetText("Frostrun");
    label.Frame();
    // Baseline for the upload checks that follow. They are all relative to it, so the test does
    // not depend on the exact number of updates the first frame made.
    const int uploads = label.store.updates;
    EXPECT_GE(uploads, 7); // each distinct letter once (F r o s t u n)
    EXPECT_EQ(label.text->LayoutCount(), 1);

    for (int i = 0; i < 5; ++i) label.Frame();
    EXPECT_EQ(label.store.updates, uploads);
    EXPECT_EQ(label.text->LayoutCount(), 1);

    // An empty label is laid out once too.
    auto* empty = label.Add("Empty", nullptr, {0, 1000}, {600, 100})->AddComponent<UiText>();
    for (int i = 0; i < 3; ++i) label.Frame();
    EXPECT_EQ(empty->LayoutCount(), 1);

    // Moving the label keeps its layout.
    label.text->gameObject()->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({300, 300});
    label.Frame();
    EXPECT_EQ(label.text->LayoutCount(), 1);

    // New text with known letters: laid out again, nothing rasterised.
    label.text->SetText("frost");
    label.Frame();
    EXPECT_EQ(label.text->LayoutCount(), 2);
    EXPECT_EQ(label.store.updates, uploads + 1); // only the lower-case f is new

    // A different rect size lays out again.
    label.text->gameObject()->GetComponent<Engine::RectTransform>()->SetSizeDelta({500, 300});
    label.Frame();
    EXPECT_EQ(label.text->LayoutCount(), 3);

    // A second label of the same size shares the atlas.
    GameObject* other = label.Add("Other", nullptr, {0, 800}, {600, 100});
    auto* otherText = other->AddComponent<UiText>();
    otherText->SetFontSize(40);
    // All five letters already occur in "Frostrun". The font size has to match the first label's,
    // since an atlas belongs to one style and one pixel size.
    otherText->SetText("ronts");
    label.Frame();
    EXPECT_EQ(label.store.updates, uploads + 1);
    EXPECT_EQ(label.store.creates, 1); // one atlas texture
}

TEST(UiText, AccentedLettersAndTheCentSignAreInTheFont) {
    Label label;
    for (char32_t cp : {U'é', U'ü', U'ñ', U'ç', U'ß', U'å', U'¢', U'€'}) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        EXPECT_TRUE(label.ui->Fonts().HasGlyph(Engine::UiFontStyle::Regular, cp));
        EXPECT_TRUE(label.ui->Fonts().HasGlyph(Engine::UiFontStyle::Bold, cp));
    }
    label.text->SetText("Café ¢5 Über");
    label.Frame();
    // Counted in letters, not bytes: 4 in "Café", 2 in "¢5" and 4 in "Über", with the spaces left
    // out.
    EXPECT_EQ(label.text->VisibleGlyphCount(), 10);
    // Each glyph's bitmap has ink: none came out blank.
    const auto& atlas = label.store.textures.begin()->second;
    for (const Engine::UiQuad& q : label.list.quads) {
        // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives pixels: u0
        // of 0.25 in an atlas 256 wide is column 64.
        int x0 = static_cast<int>(q.u0 * atlas.width), x1 = static_cast<int>(q.u1 * atlas.width);
        int y0 = static_cast<int>(q.v0 * atlas.height), y1 = static_cast<int>(q.v1 * atlas.height);
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += label.store.AlphaAt(q.texture, x, y) > 128;
        EXPECT_GT(ink, 10);
    }
}

TEST(UiText, OutlineAndShadowDrawCopiesBehindTheText) {
    struct Case {
        Engine::UiTextEffect effect;
        // Copies of the whole text including the text itself: a shadow adds one, an outline four.
        // For the two letters of "Ab" that makes 2, 4 or 10 quads.
        int copies;
    };
    const Case cases[] = {{Engine::UiTextEffect::None, 1}, {Engine::UiTextEffect::Shadow, 2}, {Engine::UiTextEffect::Outline, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        Label label;
        label.text->SetText("Ab");
        label.text->SetColor(Engine::Color{1, 0, 0, 1});
        label.text->SetEffect(c.effect, Engine::Color::Black(), {3, 3});
        label.Frame();
        // Has to stop the test on failure, because the checks below index into the list.
        ASSERT_EQ(static_cast<int>(label.list.quads.size()), 2 * c.copies);
        // The text itself comes last, in its colour, over the effect.
        EXPECT_EQ(label.list.quads.back().color, (Engine::Color{1, 0, 0, 1}));
        if (c.copies > 1) {
            EXPECT_EQ(label.list.quads.front().color, Engine::Color::Black());
            // Quads come copy by copy, so the last two are the text's own letters and index 2 *
            // copies - 2 is its "A": 2 for a shadow, 8 for an outline. The front quad is the "A"
            // of the first copy, which must sit 3 units to the right.
            EXPECT_NEAR(label.list.quads.front().rect.x - label.list.quads[2 * c.copies - 2].rect.x, 3.0f, 1e-3f);
        }
    }
}

// Atlases of several sizes share one upload buffer: each new texture must start blank
// and hold only the glyphs asked of it, whatever another size uploaded before.
TEST(GlyphAtlasTextures, EachSizeStartsBlankAndHoldsOnlyItsOwnGlyphs) {
    UiTest::MemoryTextureStore store;
    // The store must be current before any atlas creates or fills a texture, since atlases are not
    // handed one directly.
    Engine::TextureStore::SetCurrent(&store);
    {
        // The inner scope destroys the library while the store is still current and alive.
        Engine::FontLibrary fonts;
        struct Case {
            const char* name;
            int pixels;
            char32_t glyph;
        };
        const Case cases[] = {
            {"a wide letter, small", 20, U'W'},
            {"a larger size after it", 48, U'M'},
            {"back to the small one", 20, U'i'},
            {"a third size", 32, U'#'},
            {"a letter past ASCII", 48, U'\u00e9'},
        };
        struct Placed {
            Engine::GlyphAtlas* atlas;
            // A copy, so that later Get calls on the same atlas cannot affect what was recorded
            // here.
            Engine::GlyphAtlas::Glyph glyph;
        };
        std::vector<Placed> placed;
        // All glyphs are placed before any texture is examined, so marks left by a later upload of
        // another size are seen as well.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Engine::GlyphAtlas* atlas = fonts.Atlas(Engine::UiFontStyle::Bold, c.pixels);
            ASSERT_NE(atlas, nullptr);
            const Engine::GlyphAtlas::Glyph& g = atlas->Get(c.glyph);
            // A glyph without width would give an empty box, and no pixel could ever count as
            // inside it.
            ASSERT_GT(g.width, 0);
            placed.push_back({atlas, g});
        }
        // Five cases but three atlases: sizes 20 and 48 occur twice and their textures are simply
        // checked twice.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Engine::GlyphAtlas* atlas = fonts.Atlas(Engine::UiFontStyle::Bold, c.pixels);
            const auto& texture = store.textures.at(atlas->Texture());
            int inside = 0, outside = 0;
            for (int y = 0; y < texture.height; ++y)
                for (int x = 0; x < texture.width; ++x) {
                    // Even the faintest alpha counts as ink here, since leftovers from another
                    // glyph may be only a soft edge.
                    if (store.AlphaAt(atlas->Texture(), x, y) == 0) continue;
                    bool bInGlyph = false;
                    for (const Placed& p : placed) {
                        if (p.atlas != atlas) continue;
                        // Rounds instead of cutting off: a product such as 15.9999 has to become
                        // 16, or the box would shift by one pixel and the glyph's last column
                        // would count as outside.
                        const int x0 = static_cast<int>(std::lround(p.glyph.u0 * texture.width));
                        const int y0 = static_cast<int>(std::lround(p.glyph.v0 * texture.height));
                        if (x >= x0 && x < x0 + p.glyph.width && y >= y0 && y < y0 + p.glyph.height) bInGlyph = true;
                    }
                    ++(bInGlyph ? inside : outside);
                }
            EXPECT_GT(inside, 0) << "the glyph reached its texture";
            EXPECT_EQ(outside, 0) << "nothing else is in the texture";
        }
    }
    // The store is a local variable, so the current pointer must be cleared before it goes out of
    // scope.
    Engine::TextureStore::SetCurrent(nullptr);
}
