/*
 * Drives the interactive widgets and the grid layout as a player and the frame loop would, in an
 * in-memory UI world. Small fixtures build a row of toggles, a scrolling list or a text field, and
 * the tests send pointer, key and text events through the world's event system. They then read the
 * widget's value, what its listeners heard, or the rects and quads that came out. Results that
 * depend on time or layout, such as gliding, springing back and cell placement, need Frame() calls
 * in between, while taps, slider drags and typing are checked straight after the event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiGridLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"

using Engine::GameObject;
using Engine::UiKey;
using Engine::Vec2;

namespace {
// Three toggles 150 units square at x 100, 300 and 500, all in one group on the canvas object. The
// constructor ends with a frame, so a test starts after the group has applied its starting rule:
// one toggle lit, or none if switching off is allowed.
struct ToggleRow : UiTest::UiWorld {
    explicit ToggleRow(bool bAllowSwitchOff) {
        group = canvasObject->AddComponent<Engine::UiToggleGroup>();
        group->SetAllowSwitchOff(bAllowSwitchOff);
        for (int i = 0; i < 3; ++i) {
            GameObject* o = Add(("Toggle" + std::to_string(i)).c_str(), nullptr, {100.0f + 200 * i, 100}, {150, 150});
            o->AddComponent<Engine::UiImage>();
            GameObject* check = Add("Check", o, {0, 0}, {50, 50});
            toggles[i] = o->AddComponent<Engine::UiToggle>();
            toggles[i]->SetCheckmark(check->AddComponent<Engine::UiImage>());
            toggles[i]->SetGroup(group);
        }
        Frame(); // the group's Start
    }
    // Presses and releases at the centre of toggle i, which is 75 in from its corner: Tap(2) lands
    // at x 575. Toggle positions and this formula have to change together.
    void Tap(int i) {
        ui->Events().PointerDown(1, 175.0f + 200 * i, 175);
        ui->Events().PointerUp(1, 175.0f + 200 * i, 175);
    }
    // One digit per toggle from left to right, so "001" means that only the last is on. This shows
    // two lit toggles, or none, as clearly as the wrong one.
    std::string Lit() const {
        std::string s;
        for (auto* t : toggles) s += t->IsOn() ? '1' : '0';
        return s;
    }
    Engine::UiToggleGroup* group = nullptr;
    Engine::UiToggle* toggles[3] = {};
};
} // namespace

TEST(ToggleGroup, OneToggleOnAtATime) {
    struct Case {
        const char* name;
        bool bAllowSwitchOff;
        std::vector<int> taps;
        std::string expected;
    };
    const Case cases[] = {
        {"start lights the first", false, {}, "100"},
        {"a tap moves the light", false, {2}, "001"},
        {"tapping the lit one keeps it", false, {1, 1}, "010"},
        {"switch-off allowed: nothing lit at start", true, {}, "000"},
        {"switch-off allowed: tapping the lit one clears it", true, {0, 2, 2}, "000"},
        {"switch-off allowed: still exclusive", true, {0, 1}, "010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleRow row(c.bAllowSwitchOff);
        for (int i : c.taps) row.Tap(i);
        EXPECT_EQ(row.Lit(), c.expected);
        // The checkmark has to follow the state in every case, also for toggles that the group
        // switched rather than the player.
        for (auto* t : row.toggles) EXPECT_EQ(t->Checkmark()->Enabled(), t->IsOn());
    }
}

TEST(ToggleGroup, ListenersHearOnlyChanges) {
    ToggleRow row(false);
    std::vector<std::string> heard;
    // Added after the fixture's first frame, so the lighting of toggle 0 at the start is not
    // recorded. The index is captured by value because the loop variable changes, the list by
    // reference so that all three write to the same one.
    for (int i = 0; i < 3; ++i)
        row.toggles[i]->AddValueListener([&heard, i](bool bOn) { heard.push_back(std::to_string(i) + (bOn ? "+" : "-")); });
    row.Tap(1);
    row.Tap(1); // already lit: no change, nothing heard
    // The group turns the old one off before the new one reports.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));
    // Without notify the toggle itself stays quiet; the one it turns off still reports.
    row.toggles[2]->SetIsOn(true, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+", "1-"}));
    EXPECT_EQ(row.Lit(), "001");
}

TEST(Slider, ValueFollowsThePointerAlongItsDirection) {
    struct Case {
        const char* name;
        Engine::UiSliderDirection direction;
        bool bWhole;
        // Where both points are the same, the case tests a plain press; otherwise the drag decides
        // the value.
        Vec2 down, dragTo;
        float expected; // range 0..10
    };
    using D = Engine::UiSliderDirection;
    // The slider covers (100, 100) to (500, 500).
    const Case cases[] = {
        {"left to right, a quarter", D::LeftToRight, false, {200, 300}, {200, 300}, 2.5f},
        {"dragged past the end clamps", D::LeftToRight, false, {200, 300}, {900, 300}, 10.0f},
        {"right to left", D::RightToLeft, false, {200, 300}, {200, 300}, 7.5f},
        {"bottom to top", D::BottomToTop, false, {300, 400}, {300, 400}, 2.5f},
        {"whole numbers round", D::LeftToRight, true, {100, 300}, {258, 300}, 4.0f},
    };
    // The value is the share of the 400 unit track that lies behind the pointer. At x 200 that is
    // 100 / 400, so 2.5 from the left and 7.5 from the right. Canvas y grows downwards, so at y
    // 400 the share measured from the bottom is again 100 / 400. With whole numbers x 258 gives
    // 3.95, which rounds to 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::UiWorld world;
        GameObject* o = world.Add("Slider", nullptr, {100, 100}, {400, 400});
        o->AddComponent<Engine::UiImage>();
        GameObject* fill = world.Add("Fill", o, {0, 0}, {0, 0});
        auto* slider = o->AddComponent<Engine::UiSlider>();
        slider->SetDirection(c.direction);
        slider->SetRange(0, 10);
        slider->SetWholeNumbers(c.bWhole);
        slider->SetFillRect(fill->GetComponent<Engine::RectTransform>());
        // Starts outside the range 0 to 10, so a listener that is never called fails the check
        // below.
        float heard = -1;
        slider->AddValueListener([&heard](float v) { heard = v; });
        world.ui->Events().PointerDown(1, c.down.x, c.down.y);
        world.ui->Events().PointerMove(1, c.dragTo.x, c.dragTo.y);
        world.ui->Events().PointerUp(1, c.dragTo.x, c.dragTo.y);
        EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
        EXPECT_NEAR(heard, c.expected, 1e-4f);
        // The fill covers the chosen part of the track.
        auto* fillRt = fill->GetComponent<Engine::RectTransform>();
        float t = c.expected / 10;
        // The fill is sized by moving one anchor while the edge where the track starts stays put.
        // Left to right at 2.5 moves the right anchor to 0.25. Right to left at 7.5 moves the left
        // anchor to 1 - 0.75 = 0.25. Bottom to top at 2.5 moves the top anchor to 0.75, as y grows
        // downwards.
        if (c.direction == D::LeftToRight) {
            EXPECT_NEAR(fillRt->AnchorMax().x, t, 1e-4f);
        } else if (c.direction == D::RightToLeft) {
            EXPECT_NEAR(fillRt->AnchorMin().x, 1 - t, 1e-4f);
        } else if (c.direction == D::BottomToTop) {
            EXPECT_NEAR(fillRt->AnchorMin().y, 1 - t, 1e-4f);
        }
    }
}

namespace {
// A 400x400 viewport at the top-left with 400x2000 content.
struct ScrollList : UiTest::UiWorld {
    ScrollList() {
        GameObject* view = Add("View", nullptr, {0, 0}, {400, 400});
        view->AddComponent<Engine::UiImage>();
        scroll = view->AddComponent<Engine::UiScrollRect>();
        content = Add("Content", view, {0, 0}, {400, 2000})->GetComponent<Engine::RectTransform>();
        scroll->SetContent(content);
        Frame();
    }
    // Drags upwards by step pixels each frame, then lets go.
    void Fling(float from, int frames, float step) {
        auto& e = ui->Events();
        // A negative step pulls downwards instead. A frame runs after each move, so the scroll
        // rect sees a steady movement per frame, and the release repeats the last position so that
        // it adds no movement of its own.
        e.PointerDown(1, 200, from);
        for (int i = 1; i <= frames; ++i) {
            e.PointerMove(1, 200, from - step * i);
            Frame();
        }
        e.PointerUp(1, 200, from - step * frames);
    }
    // 0 with the content at its top, negative once it is scrolled down. The lower end is 400 -
    // 2000 = -1600.
    float Y() const { return content->AnchoredPosition().y; }
    Engine::UiScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
};
} // namespace

TEST(ScrollRect, InertiaCarriesOnThenDecaysAndStops) {
    ScrollList list;
    list.Fling(380, 10, 20);
    const float released = list.Y();
    // The drag counts from where it began (20 px in, past the threshold), not from the press.
    EXPECT_NEAR(released, -180, 1e-3f);
    ASSERT_LT(list.scroll->Velocity().y, -100.0f); // moving up fast when let go

    // The content moves up, so its velocity is negative. The sign is turned to make the checks
    // read as a falling speed.
    float previousSpeed = -list.scroll->Velocity().y;
    float previousY = released;
    bool bStopped = false;
    // The cap of 600 frames keeps the test from hanging if the speed never reaches zero.
    for (int frame = 0; frame < 600 && !bStopped; ++frame) {
        list.Frame();
        float speed = -list.scroll->Velocity().y;
        EXPECT_LE(speed, previousSpeed);
        EXPECT_LE(list.Y(), previousY); // keeps going the same way
        previousSpeed = speed;
        previousY = list.Y();
        // Exactly zero is required. A speed that is only multiplied down could creep on for a very
        // long time, so the scroll rect has to cut it off at some point.
        bStopped = speed == 0;
    }
    EXPECT_TRUE(bStopped);
    EXPECT_LT(list.Y(), released - 50); // it glided on after the release
    const float rest = list.Y();
    list.Frame();
    // Compared exactly: a list at rest must not drift by even a fraction in a further frame.
    EXPECT_EQ(list.Y(), rest);
}

TEST(ScrollRect, OverPulledContentSpringsBack) {
    ScrollList list;
    // Without inertia, movement after the release can only come from the spring.
    list.scroll->SetInertia(false);
    list.Fling(100, 10, -30); // pulled down 300 past the top
    EXPECT_GT(list.Y(), 0.0f);
    EXPECT_LT(list.Y(), 300.0f); // the rubber band gives less than the pointer moved
    for (int frame = 0; frame < 120; ++frame) list.Frame();
    EXPECT_NEAR(list.Y(), 0.0f, 0.5f);
    EXPECT_NEAR(list.scroll->OutOfBounds().y, 0.0f, 0.5f);
}

TEST(ScrollRect, ClampedContentNeverLeavesTheViewport) {
    ScrollList list;
    list.scroll->SetMovement(Engine::UiScrollMovement::Clamped);
    list.Fling(100, 10, -30);
    // Exactly zero: clamped content may not give way at all, unlike the rubber band in the test
    // before.
    EXPECT_EQ(list.Y(), 0.0f);
    // The pointer travels 1500 units, less than the 1600 there are to scroll, so inertia in the
    // following frames has to carry the content the rest of the way to the end.
    list.Fling(380, 10, 150); // far past the bottom
    for (int frame = 0; frame < 120; ++frame) list.Frame();
    EXPECT_NEAR(list.Y(), -1600.0f, 1e-2f);
}

TEST(ScrollRect, ChildrenAreClippedToTheViewport) {
    ScrollList list;
    GameObject* item = list.Add("Item", list.content->gameObject(), {0, 0}, {400, 100});
    item->AddComponent<Engine::UiImage>();
    list.Frame();
    // One clip rect for the one viewport. Quads refer to it by index, and -1 marks a quad that is
    // not clipped, such as the viewport's own image.
    ASSERT_EQ(list.list.clips.size(), 1u);
    EXPECT_EQ(list.list.clips[0].w, 400.0f);
    EXPECT_EQ(list.list.clips[0].h, 400.0f);
    ASSERT_EQ(list.list.quads.size(), 2u); // the viewport's image, then the item
    EXPECT_EQ(list.list.quads[0].clip, -1);
    EXPECT_EQ(list.list.quads[1].clip, 0);
}

namespace {
// An input field from (100, 100) to (700, 180) with a text child. The constructor taps inside it,
// so a test starts with an empty field that has the focus.
struct Field : UiTest::UiWorld {
    Field() {
        GameObject* o = Add("Name", nullptr, {100, 100}, {600, 80});
        o->AddComponent<Engine::UiImage>();
        GameObject* text = Add("Text", o, {0, 0}, {0, 0});
        auto* rt = text->GetComponent<Engine::RectTransform>();
        // Anchors at opposite corners together with a size of zero make the text fill the field.
        rt->SetAnchors({0, 0}, {1, 1});
        label = text->AddComponent<Engine::UiText>();
        // Nothing here links the field to its label, so the field has to find the text among its
        // children. The label is added first.
        field = o->AddComponent<Engine::UiInputField>();
        Frame();
        ui->Events().PointerDown(1, 150, 120);
        ui->Events().PointerUp(1, 150, 120);
    }
    Engine::UiText* label = nullptr;
    Engine::UiInputField* field = nullptr;
};
} // namespace

TEST(InputField, EditsAtTheCaret) {
    struct Step {
        const char* typed;  // text input, or null for the key
        // Ignored when typed is set, which is why the typing steps leave it as {}.
        UiKey key;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string expected;
        // A byte offset into the UTF-8 text, not a count of letters. "Zoë ¢5" has 6 characters,
        // but ë and ¢ take two bytes each, so the caret at its end is 8.
        std::size_t caret;
    };
    const Case cases[] = {
        {"typing appends", {{"Zoë", {}}, {" ¢5", {}}}, "Zoë ¢5", 8},
        {"backspace removes a whole accented letter", {{"Café", {}}, {nullptr, UiKey::Backspace}}, "Caf", 3},
        {"insert in the middle", {{"ac", {}}, {nullptr, UiKey::Left}, {"b", {}}}, "abc", 2},
        {"delete at home", {{"xyz", {}}, {nullptr, UiKey::Home}, {nullptr, UiKey::Delete}}, "yz", 0},
        {"left steps over a two-byte letter", {{"añ", {}}, {nullptr, UiKey::Left}, {nullptr, UiKey::Left}, {"_", {}}}, "_añ", 1},
        {"control characters stay out", {{"a\nb\tc", {}}}, "abc", 3},
        {"end after moving", {{"ab", {}}, {nullptr, UiKey::Home}, {nullptr, UiKey::End}, {"!", {}}}, "ab!", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        // Without the focus, typing would not reach the field and each case would fail for a
        // misleading reason.
        ASSERT_TRUE(f.field->IsFocused());
        for (const Step& s : c.steps) {
            if (s.typed) f.ui->Events().TextInput(s.typed);
            else f.ui->Events().KeyDown(s.key);
        }
        EXPECT_EQ(f.field->Text(), c.expected);
        EXPECT_EQ(f.field->CaretIndex(), c.caret);
        EXPECT_EQ(f.label->Text(), c.expected);
    }
}

TEST(InputField, LimitFocusAndEndOfEdit) {
    Field f;
    std::vector<std::string> ended;
    f.field->AddEndEditListener([&ended](const std::string& text) { ended.push_back(text); });
    f.field->SetCharacterLimit(4);
    f.ui->Events().TextInput("ñandú");
    // The limit counts letters: "ñand" is four letters but five bytes. Text that goes over the
    // limit is cut, not refused as a whole.
    EXPECT_EQ(f.field->Text(), "ñand");
    f.ui->Events().KeyDown(UiKey::Enter);
    // A tap elsewhere takes the focus away: typing no longer reaches the field.
    f.ui->Events().PointerDown(1, 900, 900);
    f.ui->Events().PointerUp(1, 900, 900);
    EXPECT_FALSE(f.field->IsFocused());
    f.ui->Events().TextInput("x");
    EXPECT_EQ(f.field->Text(), "ñand");
    // Two reports of the same text, one for Enter and one for the lost focus. The "x" typed
    // afterwards adds none.
    EXPECT_EQ(ended, (std::vector<std::string>{"ñand", "ñand"}));
}

TEST(InputField, CaretSitsAfterTheTypedText) {
    Field f;
    f.ui->Events().TextInput("Hello");
    f.Frame();
    // The field puts the caret object under the label, not under itself.
    GameObject* caret = f.label->gameObject()->FindChild("Caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->GetComponent<Engine::UiImage>()->Enabled());
    float caretX = caret->GetComponent<Engine::RectTransform>()->CanvasRect().x;
    // The text starts at the label's left edge, which is at 100 on the canvas.
    EXPECT_NEAR(caretX, 100 + f.label->TextSize().x, 3.0f);
    // Keeps the check above honest: if the text measured zero, a caret that never left the start
    // would pass it.
    EXPECT_GT(f.label->TextSize().x, 40.0f);
}

TEST(GridLayout, PlacesActiveChildrenInRows) {
    UiTest::UiWorld world;
    GameObject* grid = world.Add("Grid", nullptr, {0, 0}, {530, 100});
    auto* layout = grid->AddComponent<Engine::UiGridLayout>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 20});
    // The order is left, top, right, bottom, as the expected rects show: the first cell sits at
    // (5, 7), and the 3 is added below the last row.
    layout->SetPadding(5, 7, 0, 3);
    // The grid starts 100 high and has to grow to hold its rows.
    layout->SetFitHeight(true);
    std::vector<GameObject*> cells;
    // Cells start as 1 by 1 at the origin, so both position and size must come from the layout.
    for (int i = 0; i < 7; ++i) cells.push_back(world.Add("Cell", grid, {0, 0}, {1, 1}));
    cells[2]->SetActive(false); // skipped: the rest close up
    world.Frame();
    world.Frame();
    // (530 - 5 + 10) / 110 = 4 columns.
    struct Case {
        int cell;
        Engine::UiRect expected;
    };
    // Cell 2 has no entry because it is inactive, and cell 3 takes its column at 5 + 2 * 110 =
    // 225. Cell 5 is the fifth active one, so it opens the second row at y 7 + 50 + 20 = 77.
    const Case cases[] = {{0, {5, 7, 100, 50}},   {1, {115, 7, 100, 50}}, {3, {225, 7, 100, 50}},
                          {4, {335, 7, 100, 50}}, {5, {5, 77, 100, 50}},  {6, {115, 77, 100, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Engine::UiRect r = cells[c.cell]->GetComponent<Engine::RectTransform>()->CanvasRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
    // Two rows: 7 + 50 + 20 + 50 + 3.
    EXPECT_FLOAT_EQ(grid->GetComponent<Engine::RectTransform>()->CanvasRect().h, 130.0f);
}
