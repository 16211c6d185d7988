/*
 * Checks how RectTransform turns anchors, pivot, position and size into rectangles. Each test
 * builds a small tree in its own UiTest::UiWorld, whose constructor sets a 1080x1920 screen and
 * reference, so canvas units and pixels agree until a test changes the screen size or an object's
 * scale. CanvasRect is the layout before local scale, while PixelRect includes scale. Y grows
 * downwards, so anchor (0, 0) is the top-left corner and (1, 1) the bottom-right.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestKit.h"

using Engine::UiRect;
using Engine::Vec2;

namespace {
// The EXPECT macros do not stop the test, so one bad rectangle reports all its wrong sides at
// once. The tolerance is absolute, a thousandth of a unit.
void ExpectRect(const UiRect& r, const UiRect& expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-3f);
    EXPECT_NEAR(r.y, expected.y, 1e-3f);
    EXPECT_NEAR(r.w, expected.w, 1e-3f);
    EXPECT_NEAR(r.h, expected.h, 1e-3f);
}
} // namespace

TEST(RectLayout, AnchorsPivotAndOffsetsInsideNestedParents) {
    UiTest::UiWorld world;
    // A 600x400 panel whose top-left sits at (100, 200) on the 1080x1920 canvas.
    Engine::GameObject* panel = world.Add("Panel", nullptr, {100, 200}, {600, 400});
    // With anchors apart, sizeDelta is added to the anchor rectangle's size instead of being the
    // size itself. In the inset case 600x400 with (-20, -40) gives 580x360, and the centred pivot
    // splits the loss evenly, so the corner moves by (10, 20) to (110, 220).
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected; // canvas units
    };
    // The centre case puts the anchor point at (100 + 300, 200 + 200) = (400, 400); taking off
    // half of 100x50 gives (350, 375). In the last case the anchors span x from 250 to 550, so the
    // width is 300 and position 10 moves the left edge to 260.
    const Case cases[] = {
        {"top-left corner, pivot top-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 220, 50, 60}},
        {"centre anchor, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 375, 100, 50}},
        {"bottom-right anchor, pivot bottom-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {655, 555, 40, 40}},
        {"full stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 580, 360}},
        {"horizontal stretch, top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {100, 200, 600, 80}},
        {"vertical stretch at the right, pivot right", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {30, 0}, {670, 200, 30, 400}},
        {"anchors apart, off-centre pivot moves with position", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {10, 0}, {0, 20}, {260, 400, 300, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* child = world.scene().CreateGameObject("Child", panel);
        auto* rt = child->AddComponent<Engine::RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->CanvasRect(), c.expected);

        // A grandchild stretched over the child with 5-unit offsets follows it.
        Engine::GameObject* inner = world.scene().CreateGameObject("Inner", child);
        auto* innerRt = inner->AddComponent<Engine::RectTransform>();
        innerRt->SetAnchors({0, 0}, {1, 1});
        innerRt->SetOffsetMin({5, 5});
        // Offsets are measured from the matching anchor corner, so the far corner needs negative
        // values to move inwards. For the first case, (110, 220, 50, 60) becomes (115, 225, 40,
        // 50).
        innerRt->SetOffsetMax({-5, -5});
        ExpectRect(innerRt->CanvasRect(), {c.expected.x + 5, c.expected.y + 5, c.expected.w - 10, c.expected.h - 10});
        // Each case makes its own child, and removing it here keeps the shared panel free of
        // earlier ones.
        world.scene().DestroyImmediate(child);
    }
}

// The offsets are set one after the other and read back only afterwards, so setting the maximum
// must leave the minimum where it was, even with an off-centre pivot. The size follows from their
// difference: 540 - 30 - 12 = 498 wide and 1344 + 16 + 8 = 1368 high.
TEST(RectLayout, OffsetsAndAnchoredPositionDescribeTheSameRect) {
    UiTest::UiWorld world;
    auto* rt = world.Add("A", nullptr, {0, 0}, {0, 0})->GetComponent<Engine::RectTransform>();
    rt->SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
    rt->SetPivot({0.3f, 0.7f});
    rt->SetOffsetMin({12, -8});
    rt->SetOffsetMax({-30, 16});
    EXPECT_NEAR(rt->OffsetMin().x, 12, 1e-4f);
    EXPECT_NEAR(rt->OffsetMin().y, -8, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().y, 16, 1e-4f);
    // Corners from the anchor rectangle (108..648, 384..1728) plus the offsets.
    ExpectRect(rt->CanvasRect(), {108 + 12, 384 - 8, (648 - 30) - (108 + 12), (1728 + 16) - (384 - 8)});
}

// The pivot sits at (500, 500) and stays fixed under scaling. The button's left edge, 100 units
// away, moves to 500 - 100 * 2 = 300, and its top, 50 away, to 500 - 50 * 0.5 = 475. The label
// shares that corner and its 100x50 becomes 200x25.
TEST(RectLayout, LocalScaleScalesAboutThePivotWithChildren) {
    UiTest::UiWorld world;
    Engine::GameObject* button = world.Add("Button", nullptr, {500, 500}, {200, 100}, {0, 0}, {0.5f, 0.5f});
    Engine::GameObject* label = world.Add("Label", button, {0, 0}, {100, 50}, {0, 0}, {0, 0});
    button->GetTransform().SetLocalScale({2, 0.5f, 1});
    auto* rt = button->GetComponent<Engine::RectTransform>();
    ExpectRect(rt->PixelRect(), {300, 475, 400, 50});
    // The unscaled layout rect is unchanged; the child is placed inside it, then scaled with it.
    ExpectRect(rt->CanvasRect(), {400, 450, 200, 100});
    ExpectRect(label->GetComponent<Engine::RectTransform>()->PixelRect(), {300, 475, 200, 25});
}

// The expected scale is the geometric mean of the two ratios. For 1280x720 that is sqrt(1.185 *
// 0.375), about 0.667.
TEST(RectLayout, CanvasScalesWithTheWindowAndKeepsEverythingInside) {
    struct Case {
        const char* name;
        int width, height;
        float scale; // expected pixels per canvas unit
    };
    // Reference 1080x1920 blended half by width, half by height.
    const Case cases[] = {
        {"reference size", 1080, 1920, 1.0f},
        {"small portrait phone", 720, 1280, 720.0f / 1080.0f},
        {"landscape monitor", 2560, 1440, std::sqrt((2560.0f / 1080.0f) * (1440.0f / 1920.0f))},
        {"landscape default window", 1280, 720, std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::UiWorld world;
        // This must follow the construction of the world, which sets the screen size back to
        // 1080x1920.
        Engine::Canvas::SetScreenSize(c.width, c.height);
        EXPECT_NEAR(world.canvas->ScaleFactor(), c.scale, 1e-4f);
        Engine::GameObject* topLeft = world.Add("TopLeft", nullptr, {20, 20}, {120, 120}, {0, 0}, {0, 0});
        // The right edge lies 20 units inside the window and the element is 120 wide, so its left
        // edge is 140 units from the window's right side. The margin check at the end of the loop
        // uses that sum.
        Engine::GameObject* bottomRight = world.Add("BottomRight", nullptr, {-20, -20}, {120, 120}, {1, 1}, {1, 1});
        Engine::GameObject* centre = world.Add("Centre", nullptr, {0, 0}, {600, 500}, {0.5f, 0.5f}, {0.5f, 0.5f});
        Engine::GameObject* bar = world.Add("Bar", nullptr, {0, 0}, {-40, 100}, {0, 1}, {0.5f, 1});
        // The width of -40 only makes sense once the anchors span the canvas: at the reference
        // size it becomes 1080 - 40 = 1040.
        bar->GetComponent<Engine::RectTransform>()->SetAnchors({0, 1}, {1, 1});
        for (Engine::GameObject* o : {topLeft, bottomRight, centre, bar}) {
            SCOPED_TRACE(o->Name());
            UiRect r = o->GetComponent<Engine::RectTransform>()->PixelRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.w, c.width + 1e-3f);
            EXPECT_LE(r.y + r.h, c.height + 1e-3f);
            EXPECT_GT(r.w, 0.0f);
        }
        // The corner element keeps its margin in pixels scaled with the canvas.
        EXPECT_NEAR(bottomRight->GetComponent<Engine::RectTransform>()->PixelRect().x + 140 * c.scale, c.width, 1e-2f);
    }
}

// Without a Canvas above it, a RectTransform has nothing to measure against: resolving reports
// failure through its return value, and PixelRect gives a zero size instead.
TEST(RectLayout, ObjectsOutsideACanvasHaveNoRect) {
    UiTest::UiWorld world;
    Engine::GameObject* loose = world.scene().CreateGameObject("Loose");
    auto* rt = loose->AddComponent<Engine::RectTransform>();
    Engine::UiNodeFrame frame;
    EXPECT_FALSE(Engine::RectTransform::ResolveFrame(*loose, frame));
    UiRect r = rt->PixelRect();
    EXPECT_EQ(r.w, 0.0f);
    EXPECT_EQ(r.h, 0.0f);
}
