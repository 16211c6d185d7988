/*
 * Runs whole UI frames without a window and inspects what comes out. UiWorld::Frame first runs the
 * runtime, then has the UI system build world.list, and the tests read its quads along with the
 * texture store's counters, the allocation counter and captured log lines. Tests that count
 * allocations draw a few frames first, so that only later work is measured. The current
 * TextureStore is global: a test that swaps in its own must put world.store back before its local
 * store is destroyed. Sprite rasterizing, template fields and UTF-8 walking are checked here
 * directly as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/ui/ShapeRasterizer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/Utf8.h"

using Engine::GameObject;

TEST(UiFrame, SteadyFramesDoNotAllocate) {
    UiTest::UiWorld world;
    GameObject* list = world.Add("List", nullptr, {0, 0}, {1080, 1200});
    list->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::RoundedPanel);
    auto* scroll = list->AddComponent<Engine::UiScrollRect>();
    GameObject* content = world.Add("Content", list, {0, 0}, {1080, 3000});
    scroll->SetContent(content->GetComponent<Engine::RectTransform>());
    // Rows are 120 high at a pitch of 140, so the last one ends at 20 + 19 * 140 + 120 = 2800.
    // That fits the 3000-unit content but runs well past the 1200-unit list, so there is content
    // to scroll.
    for (int i = 0; i < 20; ++i) {
        GameObject* row = world.Add("Row", content, {20, 20.0f + i * 140}, {1000, 120});
        row->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::RoundedPanel);
        row->AddComponent<Engine::UiButton>();
        GameObject* label = world.Add("Label", row, {20, 20}, {700, 80});
        auto* text = label->AddComponent<Engine::UiText>();
        text->SetText("Level " + std::to_string(i) + " — 1 250 ¢");
        text->SetEffect(Engine::UiTextEffect::Shadow, Engine::Color::Black(), {2, 2});
        world.Add("Star", row, {900, 20}, {80, 80})->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Star);
    }
    world.Add("Toggle", nullptr, {100, 1300}, {100, 100})->AddComponent<Engine::UiToggle>();
    world.Add("Slider", nullptr, {100, 1450}, {600, 60})->AddComponent<Engine::UiSlider>();
    // Warm-up frames: atlases, textures and buffers that are made on first use must exist before
    // the count is taken.
    for (int i = 0; i < 5; ++i) world.Frame();

    // The counter keeps running across the program, so only the difference between two readings
    // means anything.
    const auto before = Engine::AllocationCounter::Count();
    for (int i = 0; i < 30; ++i) {
        // The position changes by a pixel in each frame, so pointer handling is part of what must
        // not allocate.
        world.ui->Events().PointerMove(-1, 500.0f + i, 300.0f + i); // hover across rows
        world.Frame();
    }
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    // More than 20 * 10 = 200 quads must be present, so a frame that drew next to nothing cannot
    // pass as free of allocations.
    EXPECT_GT(world.list.quads.size(), 20u * (9 + 1));
}

// A HUD counter gains digits mid-run ("9" to "123 456 789 000"): with its glyphs in
// the atlas already, the longer text lays out in room the label set aside.
TEST(UiFrame, ALabelGrowingMidRunDoesNotAllocate) {
    UiTest::UiWorld world;
    // Another label of the same size puts every digit into the shared atlas.
    world.Add("Digits", nullptr, {20, 200}, {900, 120})->AddComponent<Engine::UiText>()->SetText("0123456789 ");
    auto* text = world.Add("Score", nullptr, {20, 20}, {900, 120})->AddComponent<Engine::UiText>();
    text->SetText("9");
    // Draws the one-digit label and the digits label before counting, so the glyphs are in place
    // and only the growth in length is measured.
    for (int i = 0; i < 3; ++i) world.Frame();
    // Up to 15 bytes each, so the strings themselves stay in place too.
    const char* grown[] = {"90", "1 250", "31 250", "1 250 000", "123 456 789 000"};
    const auto before = Engine::AllocationCounter::Count();
    for (const char* value : grown) {
        text->SetText(value);
        world.Frame();
    }
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    // The last value has 15 characters, of which 12 are digits; the three spaces have no visible
    // glyph.
    EXPECT_EQ(text->VisibleGlyphCount(), 12);
}

// A pop-up scaling in meets each of its letters at sizes it never drew before: adding
// a Latin-1 letter to a size's atlas takes no allocation (only a new size does).
TEST(UiFrame, NewLettersInAnAtlasDoNotAllocate) {
    UiTest::UiWorld world;
    auto* text = world.Add("Popup", nullptr, {20, 20}, {900, 120})->AddComponent<Engine::UiText>();
    // Drawing a single letter creates the atlas for this font size outside the counted part. The
    // strings that follow then add only new letters to it.
    text->SetText("A");
    for (int i = 0; i < 3; ++i) world.Frame();
    const char* shown[] = {"AB", "ABÉ", "Bé ¢ Ñ", "Wow!"};
    const auto before = Engine::AllocationCounter::Count();
    for (const char* value : shown) {
        text->SetText(value);
        world.Frame();
    }
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    // Counts the last string shown, whose four characters are all visible. It proves that the new
    // letters were really laid out.
    EXPECT_EQ(text->VisibleGlyphCount(), 4);
}

// Covers three separate ways to hide a graphic: an inactive object, a disabled component and zero
// alpha. All four images share one place and size, so the green colour is what tells which one was
// drawn.
TEST(UiFrame, InactiveAndDisabledGraphicsAreNotDrawn) {
    UiTest::UiWorld world;
    auto* shown = world.Add("Shown", nullptr, {0, 0}, {10, 10})->AddComponent<Engine::UiImage>();
    world.Add("Inactive", nullptr, {0, 0}, {10, 10})->AddComponent<Engine::UiImage>()->gameObject()->SetActive(false);
    world.Add("Disabled", nullptr, {0, 0}, {10, 10})->AddComponent<Engine::UiImage>()->SetEnabled(false);
    world.Add("Clear", nullptr, {0, 0}, {10, 10})->AddComponent<Engine::UiImage>()->SetAlpha(0);
    shown->SetColor(Engine::Color{0, 1, 0, 1});
    world.Frame();
    // An ASSERT, because the next check indexes the first quad and must not run on an empty list.
    ASSERT_EQ(world.list.quads.size(), 1u);
    EXPECT_EQ(world.list.quads[0].color, (Engine::Color{0, 1, 0, 1}));
    // Switching off the canvas object hides everything under it. The list held a quad from the
    // previous frame, so this also shows that building a frame replaces the old contents.
    world.canvas->gameObject()->SetActive(false);
    world.Frame();
    EXPECT_TRUE(world.list.quads.empty());
}

TEST(UiFrame, RoundedPanelKeepsItsCornersAtAnySize) {
    struct Case {
        const char* name;
        Engine::Vec2 size;
        float corner; // expected corner quad side, pixels
    };
    // The corner is the radius, limited to half the panel's side: 24 fits in 800x200, but a 30x30
    // panel allows only 15.
    const Case cases[] = {{"wide panel", {800, 200}, 24}, {"small panel clamps the corner", {30, 30}, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::UiWorld world;
        auto* image = world.Add("Panel", nullptr, {100, 100}, c.size)->AddComponent<Engine::UiImage>();
        image->SetSprite(Engine::UiSprite::RoundedPanel);
        image->SetCornerRadius(24);
        world.Frame();
        const auto& quads = world.list.quads;
        ASSERT_GE(quads.size(), 4u);
        // The checks rely on the order of the quads: the first is the top-left corner and the last
        // ends at the panel's bottom-right, for the wide panel at (900, 300).
        EXPECT_FLOAT_EQ(quads.front().rect.w, c.corner);
        EXPECT_FLOAT_EQ(quads.front().rect.h, c.corner);
        EXPECT_FLOAT_EQ(quads.back().rect.x + quads.back().rect.w, 100 + c.size.x);
        EXPECT_FLOAT_EQ(quads.back().rect.y + quads.back().rect.h, 100 + c.size.y);
        // Texture 0 means a plain, untextured quad, so a rounded corner must have another id.
        EXPECT_NE(quads.front().texture, 0u);
    }
}

TEST(UiFrame, SpritesAreDrawnOnceWithSoftEdges) {
    const Engine::UiSprite sprites[] = {Engine::UiSprite::Circle, Engine::UiSprite::Coin,  Engine::UiSprite::Star,
                                        Engine::UiSprite::Lock,   Engine::UiSprite::Arrow, Engine::UiSprite::Play,
                                        Engine::UiSprite::Pause,  Engine::UiSprite::Gear,  Engine::UiSprite::Speaker,
                                        Engine::UiSprite::RoundedPanel, Engine::UiSprite::Heart, Engine::UiSprite::Trophy,
                                        Engine::UiSprite::Flip,   Engine::UiSprite::Cross};
    const int size = Engine::UiSpriteAtlas::SPRITE_SIZE;
    for (Engine::UiSprite sprite : sprites) {
        SCOPED_TRACE(static_cast<int>(sprite));
        auto rgba = Engine::ShapeRasterizer::Rasterize(sprite, size);
        int solid = 0, soft = 0;
        // Pixels are four bytes in RGBA order, so starting at 3 and stepping by 4 visits only the
        // alpha values.
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            solid += rgba[i] == 255;
            soft += rgba[i] > 0 && rgba[i] < 255;
        }
        const int area = size * size;
        EXPECT_GT(solid, area / 10); // a real shape, not a speck
        EXPECT_LT(solid, area);      // and not the whole square (the panel's corners are cut)
        EXPECT_GT(soft, size);       // anti-aliased edge all round
    }
    // The circle: solid at the centre, clear in the corner, partial on the rim.
    auto circle = Engine::ShapeRasterizer::Rasterize(Engine::UiSprite::Circle, size);
    auto alpha = [&](int x, int y) { return circle[(static_cast<std::size_t>(y) * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_GT(alpha(size / 2, size - 2), 0);
    EXPECT_LT(alpha(size / 2, size - 2), 255);

    // Many images of one sprite share one texture, made once.
    UiTest::UiWorld world;
    for (int i = 0; i < 5; ++i)
        world.Add("Coin", nullptr, {i * 50.0f, 0}, {40, 40})->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Coin);
    world.Frame();
    world.Frame();
    // Five images over two frames lead to a single upload, so neither another image nor another
    // frame makes the texture again.
    EXPECT_EQ(world.store.creates, 1);
    EXPECT_EQ(world.list.quads.front().texture, world.list.quads.back().texture);
}

// Mirroring must show only in the texture coordinates. The rectangle keeps a positive size and,
// with the pivot in the middle, its place: (200 - 40, 300 - 20) = (160, 280).
TEST(UiFrame, ANegativeScaleDrawsTheImageMirroredInPlace) {
    struct Case {
        const char* name;
        Engine::Vec3 scale;
        bool bMirrorX, bMirrorY;
    };
    const Case cases[] = {
        {"as it is", {1, 1, 1}, false, false},
        {"mirrored left to right", {-1, 1, 1}, true, false},
        {"mirrored top to bottom", {1, -1, 1}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::UiWorld world;
        // Centred pivot: the mirrored arrow covers the same pixels as the plain one.
        GameObject* arrow = world.Add("Arrow", nullptr, {200, 300}, {80, 40}, {0, 0}, {0.5f, 0.5f});
        arrow->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Arrow);
        arrow->GetTransform().SetLocalScale(c.scale);
        world.Frame();
        ASSERT_EQ(world.list.quads.size(), 1u);
        const Engine::UiQuad& q = world.list.quads[0];
        EXPECT_FLOAT_EQ(q.rect.x, 160);
        EXPECT_FLOAT_EQ(q.rect.y, 280);
        EXPECT_FLOAT_EQ(q.rect.w, 80);
        EXPECT_FLOAT_EQ(q.rect.h, 40);
        // Swapped coordinates mean a mirrored axis. Comparing with the flag also makes the plain
        // case fail if it comes out flipped.
        EXPECT_EQ(q.u0 > q.u1, c.bMirrorX);
        EXPECT_EQ(q.v0 > q.v1, c.bMirrorY);
    }
}

// One JSON object holds the fields of four components. Each ReadFields call takes those it knows
// and must tolerate the rest.
TEST(UiFrame, TemplateFieldsConfigureTheWidgets) {
    UiTest::UiWorld world;
    auto doc = Engine::JsonReader::Parse(R"({
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -10], "sizeDelta": [-40, 120],
        "color": [1, 0, 0], "alpha": 0.5, "sprite": "gear",
        "text": "Hola señor", "fontSize": 30, "alignment": "MiddleCenter", "bestFit": true, "minSize": 12, "maxSize": 50,
        "interactable": false, "pressedColor": [0.1, 0.2, 0.3, 1]
    })");
    // The document is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(doc.value);
    GameObject* o = world.scene().CreateGameObject("Templated", world.canvasObject);
    auto* rt = o->AddComponent<Engine::RectTransform>();
    auto* image = o->AddComponent<Engine::UiImage>();
    auto* button = o->AddComponent<Engine::UiButton>();
    auto* text = world.scene().CreateGameObject("Text", o)->AddComponent<Engine::UiText>();
    rt->ReadFields(*doc.value);
    image->ReadFields(*doc.value);
    button->ReadFields(*doc.value);
    text->ReadFields(*doc.value);
    // The anchors span the bottom edge, so the width is 1080 - 40 = 1040, centred at x = 20. With
    // the pivot at the bottom, the lower edge is at 1920 - 10 and the top lies 120 above it, at
    // 1790.
    Engine::UiRect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.y, 1920 - 10 - 120);
    EXPECT_FLOAT_EQ(r.w, 1040);
    EXPECT_EQ(image->Sprite(), Engine::UiSprite::Gear);
    // The colour lists three channels and the separate alpha field supplies the fourth.
    EXPECT_EQ(image->GetColor(), (Engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->StateColors().pressed, (Engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(text->Text(), "Hola señor");
    EXPECT_EQ(text->Alignment(), Engine::UiTextAnchor::MiddleCenter);
    EXPECT_FALSE(text->IsRaycastTarget()); // labels let the pointer through unless asked
}

// Malformed bytes decode to U+FFFD and the walk goes on. A cut-off or overlong sequence gives one
// replacement for the whole run, not one for each byte.
TEST(Utf8, WalksWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"accents and the cent sign", "é¢ü", U"é¢ü"},
        {"three and four bytes", "€😀", U"€😀"},
        {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"a cut-off sequence", "a\xE2\x82", U"a\uFFFD"},
        {"an overlong slash is one bad character", "\xC0\xAF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string decoded;
        // Next moves the index forward itself, which is why the loop has no increment. It has to
        // advance on bad bytes too, or the loop would not end.
        for (std::size_t i = 0; i < c.text.size();) decoded.push_back(Engine::Utf8::Next(c.text, i));
        EXPECT_EQ(decoded, c.codePoints);
        std::string encoded;
        for (char32_t cp : c.codePoints) Engine::Utf8::Append(encoded, cp);
        std::u32string again;
        for (std::size_t i = 0; i < encoded.size();) again.push_back(Engine::Utf8::Next(encoded, i));
        // The round trip is compared with the code points and not with the input bytes, since a
        // replaced bad byte comes back as an encoded U+FFFD.
        EXPECT_EQ(again, c.codePoints);
    }
    // The middle letter takes bytes 1 and 2, so the boundaries are 0, 1, 3 and 4. Going back from
    // 2, inside that letter, lands on its start at 1.
    const std::string word = "añb";
    EXPECT_EQ(Engine::Utf8::NextBoundary(word, 1), 3u);
    EXPECT_EQ(Engine::Utf8::PreviousBoundary(word, 3), 1u);
    EXPECT_EQ(Engine::Utf8::PreviousBoundary(word, 2), 1u);
}

namespace {
// A renderer that cannot make textures (out of memory, lost context).
class RefusingStore : public UiTest::MemoryTextureStore {
public:
    // Id 0 stands for no texture; real ids from the memory store start at 1.
    Engine::TextureId Create(int, int, const std::uint8_t*) override { return 0; }
};
} // namespace

TEST(UiFrame, ANewRendererGetsEveryTextureAgain) {
    UiTest::UiWorld world;
    auto* text = world.Add("Label", nullptr, {0, 0}, {600, 100})->AddComponent<Engine::UiText>();
    text->SetText("Snow");
    world.Add("Icon", nullptr, {0, 200}, {64, 64})->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Lock);
    world.Frame();

    // A second store takes over after the first has received its textures. Ids issued by the old
    // one mean nothing here, so everything in use must be uploaded again.
    UiTest::MemoryTextureStore second;
    Engine::TextureStore::SetCurrent(&second);
    world.Frame();
    EXPECT_EQ(second.creates, 2); // the glyph atlas and the lock
    EXPECT_GE(second.updates, 3); // S n o w
    // Both stores number their textures from 1, so matching ids alone would not show a new upload;
    // the create count above does that. This check makes sure no quad names an id the new store
    // never issued.
    for (const Engine::UiQuad& q : world.list.quads) EXPECT_TRUE(second.textures.count(q.texture));
    // The local store is destroyed before the world, so the global pointer must leave it first.
    Engine::TextureStore::SetCurrent(&world.store);
}

TEST(UiFrame, ARefusedSpriteTextureIsReportedOnceAndDrawnPlain) {
    UiTest::UiWorld world;
    RefusingStore refusing;
    Engine::TextureStore::SetCurrent(&refusing);
    Engine::LogCapture capture;
    world.Add("Icon", nullptr, {0, 0}, {64, 64})->AddComponent<Engine::UiImage>()->SetSprite(Engine::UiSprite::Star);
    // The creation fails on the first frame; the further frames show that the message is not
    // logged again.
    for (int i = 0; i < 3; ++i) world.Frame();
    EXPECT_EQ(capture.CountContaining("UI sprite texture could not be made"), 1);
    // The image is still drawn as one quad, but with texture 0, so a failed upload does not make
    // the widget disappear.
    ASSERT_EQ(world.list.quads.size(), 1u);
    EXPECT_EQ(world.list.quads[0].texture, 0u);
    Engine::TextureStore::SetCurrent(&world.store);
}
