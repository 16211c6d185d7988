/*
 * Checks how key and pad focus travels over screens of widgets, and how the ring that marks it is
 * drawn. A test builds a board, runs a frame so that the focus settles on a widget of the topmost
 * usable screen, then moves or submits through the navigator or through an Engine::Input. The
 * outcome is read back as the focused object's name, the names collected by click listeners and
 * the quads left in the draw list. While the ring is hidden the first move just reveals the focus,
 * so many tests make it visible first or send one extra press. The last test replays one scripted
 * ride twice and compares the frames field by field.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiToggle.h"

using Engine::GameObject;
using Engine::UiButton;
using Engine::UiMove;

namespace {

// Screens are children of the canvas; buttons 200x100 canvas units (= pixels here).
struct FocusBoard : UiTest::UiWorld {
    // All screens share one rectangle, so a later one lies completely over the earlier ones and
    // the tests can use creation order to decide which is on top.
    GameObject* Screen(const char* name) { return Add(name, nullptr, {0, 0}, {1080, 1920}); }
    // The listener keeps the name pointer and this board's address, not copies. The name must
    // outlive the board, which the string literals passed here do, and the board must stay where
    // it was built.
    UiButton* AddButton(GameObject* screen, const char* name, float x, float y, float w = 200, float h = 100) {
        GameObject* o = Add(name, screen, {x, y}, {w, h});
        o->AddComponent<Engine::UiImage>();
        auto* button = o->AddComponent<UiButton>();
        button->AddClickListener([this, name] { clicks.emplace_back(name); });
        return button;
    }
    Engine::UiFocusNavigator& focus() { return ui->Focus(); }
    // An empty focus becomes "(none)", so expectations can compare plain strings without testing
    // for null first.
    std::string FocusedName() {
        GameObject* o = focus().Focused();
        return o ? o->Name() : std::string("(none)");
    }
    // Quads drawn in the ring's colour.
    std::vector<Engine::UiRect> RingQuads() const {
        // This reads the draw list, so callers run a frame after a focus change before they look.
        // Quads are picked by colour alone, and a widget tinted in exactly that colour would be
        // counted too.
        std::vector<Engine::UiRect> out;
        for (const Engine::UiQuad& q : list.quads)
            if (q.color == Engine::UiFocusNavigator::RING_COLOR) out.push_back(q.rect);
        return out;
    }
    std::vector<std::string> clicks;
};

//   A B C
//   D E F
//   G G G   (one wide button)
struct GridBoard : FocusBoard {
    GridBoard() {
        screen = Screen("Menu");
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        // Column is i % 3 and row is i / 3: E has i = 4, so column 1 and row 1, which puts it at
        // (400, 300). The array order is also the order that Next and Previous follow.
        for (int i = 0; i < 6; ++i) AddButton(screen, names[i], 100.0f + 300.0f * (i % 3), 100.0f + 200.0f * (i / 3));
        // G spans x 100 to 900, so its centre is at 500, the same as that of E (400 to 600). That
        // is why Up from G is expected to reach E and not D or F.
        AddButton(screen, "G", 100, 500, 800, 100);
        Frame();
    }
    void FocusOn(const char* name) {
        // With the ring hidden the first Move would reveal the focus and leave it in place.
        // Showing it beforehand makes the very next Move a real one.
        focus().SetFocusVisible(true);
        // A failed ASSERT returns from this helper alone; the calling test carries on and reports
        // its own mismatches as well.
        ASSERT_TRUE(focus().SetFocused(screen->FindChild(name))) << name;
    }
    GameObject* screen = nullptr;
};

} // namespace

TEST(FocusNavigation, ArrowsAndTabOrderFollowTheLayout) {
    struct Case {
        const char* name;
        const char* from;
        UiMove move;
        const char* expected;
        // The expected result of Move: false when the focus has nowhere to go, in which case
        // expected repeats from.
        bool bMoved;
    };
    // Arrows stop at the edges while Next and Previous wrap: Right from C stays on C, but Next
    // from C goes to D in the row below, and Next from G comes round to A.
    const Case cases[] = {
        {"right along a row", "A", UiMove::Right, "B", true},
        {"left along a row", "C", UiMove::Left, "B", true},
        {"right at the row's end stays", "C", UiMove::Right, "C", false},
        {"up at the top stays", "B", UiMove::Up, "B", false},
        {"down a column", "B", UiMove::Down, "E", true},
        {"down onto the wide button", "F", UiMove::Down, "G", true},
        {"up from the wide button takes the one above its centre", "G", UiMove::Up, "E", true},
        {"left from the wide button has nothing beside it", "G", UiMove::Left, "G", false},
        {"up a column, not the nearer diagonal", "F", UiMove::Up, "C", true},
        {"next in template order", "C", UiMove::Next, "D", true},
        {"next wraps round", "G", UiMove::Next, "A", true},
        {"previous wraps round", "A", UiMove::Previous, "G", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridBoard board;
        board.FocusOn(c.from);
        EXPECT_EQ(board.focus().Move(c.move), c.bMoved);
        EXPECT_EQ(board.FocusedName(), c.expected);
    }
}

TEST(FocusNavigation, SkipsWidgetsThatCannotBeUsed) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to a plain function pointer; a
        // change may therefore work on the passed button and nothing else.
        void (*change)(GameObject& b);
    };
    const Case cases[] = {
        {"not interactable", [](GameObject& b) { b.GetComponent<UiButton>()->SetInteractable(false); }},
        {"inactive", [](GameObject& b) { b.SetActive(false); }},
        {"navigation none", [](GameObject& b) { b.GetComponent<UiButton>()->SetNavigable(false); }},
        {"button disabled", [](GameObject& b) { b.GetComponent<UiButton>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridBoard board;
        // B drops out before the frame runs and before the focus is put on A. Right from A (x 100)
        // then has to pass the gap at x 400 and land on C (x 700).
        c.change(*board.screen->FindChild("B"));
        board.Frame();
        board.FocusOn("A");
        EXPECT_TRUE(board.focus().Move(UiMove::Right));
        EXPECT_EQ(board.FocusedName(), "C");
        // Setting the focus directly obeys the same rule as moving it: an unusable widget is
        // refused.
        EXPECT_FALSE(board.focus().SetFocused(board.screen->FindChild("B")));
    }
}

TEST(FocusNavigation, TheTopmostScreenHoldsTheFocusAndItsDefaultComesFirst) {
    FocusBoard board;
    GameObject* menu = board.Screen("Menu");
    board.AddButton(menu, "Play", 100, 100);
    // Options is added second and marked as default, so finding it focused after the first frame
    // cannot be the result of creation order.
    board.AddButton(menu, "Options", 100, 300)->SetDefaultFocus(true);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "Options") << "a screen's default focus wins over its first widget";
    // Play is deliberately not the default. If it has the focus again once the dialog closes, that
    // must come from the remembered focus and not from a fresh choice of the default.
    ASSERT_TRUE(board.focus().SetFocused(menu->FindChild("Play")));

    GameObject* dialog = board.Screen("Dialog");
    board.AddButton(dialog, "Yes", 400, 900);
    board.AddButton(dialog, "No", 700, 900);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "Yes") << "a dialog over the menu takes the focus";
    EXPECT_FALSE(board.focus().SetFocused(menu->FindChild("Play"))) << "widgets under the dialog are out of reach";
    // Without this the Up below would be used to reveal the ring and would say nothing about
    // reach. The menu's buttons lie above Yes (y 100 and 300 against 900), so they would be
    // candidates if the covered screen counted.
    board.focus().SetFocusVisible(true);
    EXPECT_FALSE(board.focus().Move(UiMove::Up)) << "moves stay on the dialog";
    EXPECT_EQ(board.FocusedName(), "Yes");

    dialog->SetActive(false);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "Play") << "closing the dialog gives the menu back the focus it had";
    // The dialog gets a frame of its own before Play goes away, so the menu's remembered widget
    // vanishes while the menu is covered. The next frame must notice that and fall back to
    // Options.
    dialog->SetActive(true);
    board.Frame();
    menu->FindChild("Play")->SetActive(false);
    dialog->SetActive(false);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "Options") << "gone meanwhile: the menu's default instead";

    // A screen whose widgets keep out of navigation (a run's HUD) does not take it.
    GameObject* hud = board.Screen("Hud");
    board.AddButton(hud, "Pause", 900, 50)->SetNavigable(false);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "Options");
    // With the menu gone too, only the HUD is left and its button takes no part in navigation.
    // Move and Submit must then report false and run no listener.
    menu->SetActive(false);
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "(none)");
    EXPECT_FALSE(board.focus().Move(UiMove::Left));
    EXPECT_FALSE(board.focus().Submit());
    EXPECT_TRUE(board.clicks.empty());
}

TEST(FocusNavigation, ADefaultThatBecomesUsableLaterTakesTheFocusUntilThePlayerMovesIt) {
    // bMoved makes sense only together with bShown: the first press reveals the focus, so a single
    // press could not move it.
    struct Case {
        const char* name;
        bool bShown; // a key showed where the focus is
        bool bMoved; // and another moved it on
        const char* expected;
    };
    const Case cases[] = {
        {"not shown yet: it goes to the default", false, false, "Continue"},
        {"shown but not moved: still the default", true, false, "Continue"},
        {"moved by the player: it stays where it went", true, true, "Share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusBoard board;
        GameObject* screen = board.Screen("LevelComplete");
        board.AddButton(screen, "Gift", 100, 100);
        UiButton* next = board.AddButton(screen, "Continue", 100, 300);
        board.AddButton(screen, "Share", 100, 500);
        next->SetDefaultFocus(true);
        // While the default is unusable the focus falls to the first usable widget, Gift, and the
        // default must still be able to claim it later.
        next->SetInteractable(false); // waits for the score to count up
        board.Frame();
        ASSERT_EQ(board.FocusedName(), "Gift");
        if (c.bShown) {
            // This press returns true although the focus stays on Gift: showing the ring counts as
            // handling the key.
            EXPECT_TRUE(board.focus().Move(UiMove::Down));
        }
        if (c.bMoved) {
            // Continue sits between Gift and Share but is still not interactable, so this second
            // Down goes from y 100 straight to y 500. From here on the choice is the player's and
            // the default may no longer take it.
            EXPECT_TRUE(board.focus().Move(UiMove::Down));
        }
        next->SetInteractable(true);
        board.Frame();
        EXPECT_EQ(board.FocusedName(), c.expected);
        // A second frame makes sure the default's claim is settled and the focus does not jump
        // again.
        board.Frame();
        EXPECT_EQ(board.FocusedName(), c.expected) << "and stays";
    }
}

TEST(FocusNavigation, RingShowsAfterAKeyAndGoesWithThePointer) {
    GridBoard board;
    board.Frame();
    EXPECT_TRUE(board.RingQuads().empty()) << "no ring before a key or pad was used";

    EXPECT_TRUE(board.focus().Move(UiMove::Down));
    EXPECT_EQ(board.FocusedName(), "A") << "the first press only shows where the focus is";
    board.Frame();
    std::vector<Engine::UiRect> ring = board.RingQuads();
    // The ring is drawn as four separate quads. Their common bounding box is gathered below and
    // compared with the button's rectangle.
    ASSERT_EQ(ring.size(), 4u);
    // The extremes start far out on the wrong side, so the first quad replaces them all.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Engine::UiRect& r : ring) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    // A is at (100,100)-(300,200): the ring goes round it, just outside.
    EXPECT_LT(x0, 100.0f);
    EXPECT_LT(y0, 100.0f);
    EXPECT_GT(x1, 300.0f);
    EXPECT_GT(y1, 200.0f);
    // The outer edge must also stay near: less than 20 units beyond the button on the left and
    // right.
    EXPECT_GT(x0, 80.0f);
    EXPECT_LT(x1, 320.0f);
    EXPECT_EQ(board.screen->FindChild("A")->GetComponent<UiButton>()->State(), Engine::UiSelectionState::Highlighted);
    for (const Engine::UiRect& r : ring) // nothing of it covers the button itself
        EXPECT_FALSE(r.x > 100.0f && r.x + r.w < 300.0f && r.y > 100.0f && r.y + r.h < 200.0f);

    // The point (10, 1800) lies outside the grid, whose last row ends at y 600. The press
    // therefore hits no button, and A loses its highlight because the ring is hidden, not because
    // something else was touched.
    board.ui->Events().PointerDown(1, 10, 1800);
    board.ui->Events().PointerUp(1, 10, 1800);
    board.Frame();
    EXPECT_TRUE(board.RingQuads().empty()) << "a pointer press hides the ring";
    EXPECT_EQ(board.screen->FindChild("A")->GetComponent<UiButton>()->State(), Engine::UiSelectionState::Normal);
}

TEST(FocusNavigation, SubmitPressesWhatHasTheFocus) {
    FocusBoard board;
    GameObject* screen = board.Screen("Options");
    // The three widgets are stacked at y 100, 300 and 500, so Down and Up walk through them one at
    // a time.
    board.AddButton(screen, "Back", 100, 100);
    GameObject* toggleObject = board.Add("Mute", screen, {100, 300}, {200, 100});
    toggleObject->AddComponent<Engine::UiImage>();
    auto* toggle = toggleObject->AddComponent<Engine::UiToggle>();
    GameObject* sliderObject = board.Add("Music", screen, {100, 500}, {600, 60});
    sliderObject->AddComponent<Engine::UiImage>();
    auto* slider = sliderObject->AddComponent<Engine::UiSlider>();
    slider->SetRange(0, 1);
    slider->SetValue(0.5f, false);
    board.Frame();

    EXPECT_TRUE(board.focus().Submit());
    EXPECT_EQ(board.clicks, std::vector<std::string>{"Back"}) << "submit with no focus yet presses the default";
    // The Submit before has already brought the focus into use, so this Down really goes to Mute.
    // If it merely revealed the focus, the next Submit would press Back again and the toggle would
    // stay off.
    board.focus().Move(UiMove::Down);
    EXPECT_TRUE(board.focus().Submit());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(board.focus().Submit());
    EXPECT_FALSE(toggle->IsOn());

    board.focus().Move(UiMove::Down);
    ASSERT_EQ(board.FocusedName(), "Music");
    // Left and Right belong to the slider while it has the focus: one step takes the value from
    // 0.5 to 0.6 on the 0 to 1 range, and the focus remains on Music.
    EXPECT_TRUE(board.focus().Move(UiMove::Right));
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f) << "left / right on a slider change its value";
    EXPECT_EQ(board.FocusedName(), "Music");
    slider->SetValue(0.0f, false);
    EXPECT_FALSE(board.focus().Move(UiMove::Left)) << "at its end a slider does not move";
    // Up is not a value change for this slider, so it leaves the widget even though Left has just
    // been refused at the lower end.
    EXPECT_TRUE(board.focus().Move(UiMove::Up));
    EXPECT_EQ(board.FocusedName(), "Mute");
}

// Keys and pads reach the focus through Engine::Input's bindings.
TEST(FocusNavigation, KeysAndPadMoveAndPressTheFocus) {
    // press plays raw key or pad events; clicks and focused are what the board must show straight
    // afterwards.
    struct Case {
        const char* name;
        void (*press)(Engine::Input& in);
        std::vector<std::string> clicks;
        const char* focused;
    };
    const Case cases[] = {
        {"Enter presses", [](Engine::Input& in) { in.KeyDown(SDLK_RETURN); }, {"A"}, "A"},
        {"keypad Enter presses", [](Engine::Input& in) { in.KeyDown(SDLK_KP_ENTER); }, {"A"}, "A"},
        {"right arrow moves after showing", [](Engine::Input& in) {
             // The first press reveals the focus on A and the second moves it to B. The release
             // between them is needed, since a key still held down is not a new press.
             in.KeyDown(SDLK_RIGHT); in.KeyUp(SDLK_RIGHT); in.KeyDown(SDLK_RIGHT);
         }, {}, "B"},
        {"pad d-pad down, then A", [](Engine::Input& in) {
             // The pad is announced under its id before its buttons are used. The first d-pad
             // press shows A, the second moves to D, and South then presses D.
             in.PadAdded(7);
             in.PadButton(7, Engine::PadControl::DPadDown, true); in.PadButton(7, Engine::PadControl::DPadDown, false);
             in.PadButton(7, Engine::PadControl::DPadDown, true);
             in.PadButton(7, Engine::PadControl::South, true);
         }, {"D"}, "D"},
        {"a held key's repeat does nothing", [](Engine::Input& in) {
             // The third KeyDown carries no repeat flag, but no KeyUp came before it, so Return
             // still counts as held and A is clicked once.
             in.KeyDown(SDLK_RETURN); in.KeyDown(SDLK_RETURN, true); in.KeyDown(SDLK_RETURN);
         }, {"A"}, "A"},
        {"Space jumps but presses nothing", [](Engine::Input& in) { in.KeyDown(SDLK_SPACE); }, {}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridBoard board;
        // The input is not handed the board; it has to find the navigator on its own. No frame
        // runs between the events and the checks, so clicks and moves must take effect while the
        // event is handled.
        Engine::Input input;
        c.press(input);
        EXPECT_EQ(board.clicks, c.clicks);
        EXPECT_EQ(board.FocusedName(), c.focused);
    }
}

TEST(FocusNavigation, APadPressThatPressedAWidgetDoesNotAlsoJump) {
    GridBoard board;
    Engine::Input input;
    input.PadAdded(2);
    // South serves both as submit and as jump. Here a widget takes the press, so the jump must not
    // see it.
    input.PadButton(2, Engine::PadControl::South, true);
    EXPECT_EQ(board.clicks, std::vector<std::string>{"A"});
    EXPECT_FALSE(input.GetButton("Jump")) << "the press went to the button";
    // The button is released first so that the next South counts as a new press, and the frame
    // after hiding the screen lets the focus drop to nothing.
    input.PadButton(2, Engine::PadControl::South, false);
    board.screen->SetActive(false);
    board.Frame();
    input.PadButton(2, Engine::PadControl::South, true);
    EXPECT_TRUE(input.GetButton("Jump")) << "with nothing to press, A jumps";
    // Still the single click from the first press: the second one reached no widget.
    EXPECT_EQ(board.clicks.size(), 1u);
}

TEST(FocusNavigation, WhileOnlyTheHudIsUpArrowsSteerAndMoveNothing) {
    FocusBoard board;
    GameObject* hud = board.Screen("Hud");
    board.AddButton(hud, "Pause", 900, 50)->SetNavigable(false);
    board.AddButton(hud, "Flip", 600, 50)->SetNavigable(false);
    board.Frame();
    Engine::Input input;
    // With nothing focusable the navigator must not swallow the input, so the arrow stays readable
    // as "dPad Left" and South as "Jump".
    input.KeyDown(SDLK_LEFT);
    input.PadAdded(1);
    input.PadButton(1, Engine::PadControl::South, true);
    EXPECT_TRUE(input.GetButton("dPad Left"));
    EXPECT_TRUE(input.GetButton("Jump")) << "pad A still jumps";
    // A frame is drawn after the presses, because a ring that was wrongly switched on would appear
    // in the list only then.
    board.Frame();
    EXPECT_EQ(board.FocusedName(), "(none)");
    EXPECT_TRUE(board.RingQuads().empty());
    EXPECT_TRUE(board.clicks.empty());
}

namespace {

// What a frame left: the focus and the list drawn.
struct FrameRecord {
    std::string focused;
    // The lists are kept by value because the board that drew them ends with its ride, before the
    // two rides are compared.
    std::vector<Engine::UiQuad> quads;
    std::vector<Engine::UiRect> clips;
};

// Together builds focus and list in one call; FocusThenDrawing runs the focus scan alone and
// leaves the drawing to the later fill.
enum class FramePass { Together, FocusThenDrawing };

// Exact equality is intended: both rides do the same steps on the same layout, so even a tiny
// difference in a coordinate is a real one.
bool SameRect(const Engine::UiRect& a, const Engine::UiRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A menu with a masked strip of buttons (the last one half outside the mask), then
// a dialog over it that comes and goes, with focus moves in between; every frame
// built in one pass (a window) or as the focus scan and, later, the list (headless).
std::vector<FrameRecord> RideTheMenu(FramePass pass) {
    FocusBoard board;
    auto frame = [&] {
        // The runtime is stepped by hand instead of through the board's own Frame, because the
        // choice between the two passes has to be made right after it.
        board.runtime->RunFrame();
        if (pass == FramePass::Together) board.ui->BuildFrame(board.list);
        else board.ui->UpdateFocus();
        // Filled again after the scan: the one pass draws a widget before the scan may
        // move the highlight off it, so only a list filled afterwards compares alike.
        board.ui->FillDrawList(board.list);
        return FrameRecord{board.FocusedName(), board.list.quads, board.list.clips};
    };
    GameObject* menu = board.Screen("Menu");
    board.AddButton(menu, "Top", 100, 100);
    GameObject* footer = board.Add("Footer", menu, {100, 1500}, {400, 200});
    footer->AddComponent<Engine::UiRectMask>(); // a clip before the strip's, so the numbering counts
    board.AddButton(footer, "Low", 0, 0);
    GameObject* strip = board.Add("Strip", menu, {100, 400}, {700, 120});
    strip->AddComponent<Engine::UiRectMask>();
    board.AddButton(strip, "S1", 0, 10);
    board.AddButton(strip, "S2", 250, 10);
    board.AddButton(strip, "S3", 600, 10); // half clipped
    GameObject* dialog = board.Screen("Dialog");
    board.AddButton(dialog, "Yes", 300, 900);
    board.AddButton(dialog, "No", 600, 900);
    dialog->SetActive(false);

    std::vector<FrameRecord> frames;
    frames.push_back(frame());
    board.focus().Move(UiMove::Down); // shows the ring
    frames.push_back(frame());
    // These are frames 2 to 5 of the ride. At least one of them has to show the ring inside the
    // strip, which the test checks at its end.
    for (UiMove move : {UiMove::Down, UiMove::Right, UiMove::Right, UiMove::Down}) {
        board.focus().Move(move);
        frames.push_back(frame());
    }
    // Frame 6 opens the dialog, 7 moves within it, 8 closes it and 9 hides the focus. The test
    // refers to some of these by index, so inserting a frame earlier shifts them.
    dialog->SetActive(true);
    frames.push_back(frame());
    board.focus().Move(UiMove::Right);
    frames.push_back(frame());
    dialog->SetActive(false);
    frames.push_back(frame());
    board.focus().HideFocus();
    frames.push_back(frame());
    return frames;
}

} // namespace

// Headless frames scan the focus every frame and fill the list only when a
// screenshot asks: both halves together must match the one-pass frame exactly.
TEST(FocusNavigation, TheFocusScanAndTheDrawingApartGiveTheOnePassFrame) {
    const std::vector<FrameRecord> together = RideTheMenu(FramePass::Together);
    const std::vector<FrameRecord> apart = RideTheMenu(FramePass::FocusThenDrawing);
    ASSERT_EQ(together.size(), apart.size());
    bool bRingClipped = false;
    for (std::size_t f = 0; f < together.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const FrameRecord& a = together[f];
        const FrameRecord& b = apart[f];
        EXPECT_EQ(a.focused, b.focused);
        // The size check has to stop the test here, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(a.clips.size(), b.clips.size());
        for (std::size_t i = 0; i < a.clips.size(); ++i) EXPECT_TRUE(SameRect(a.clips[i], b.clips[i])) << "clip " << i;
        ASSERT_EQ(a.quads.size(), b.quads.size());
        for (std::size_t i = 0; i < a.quads.size(); ++i) {
            SCOPED_TRACE("quad " + std::to_string(i));
            EXPECT_TRUE(SameRect(a.quads[i].rect, b.quads[i].rect));
            EXPECT_EQ(a.quads[i].color, b.quads[i].color);
            EXPECT_EQ(a.quads[i].texture, b.quads[i].texture);
            EXPECT_EQ(a.quads[i].clip, b.quads[i].clip);
            // Clip 0 belongs to the footer's mask and clip 1 to the strip's, so an index of 1 or
            // more means the ring was drawn inside the strip.
            if (a.quads[i].color == Engine::UiFocusNavigator::RING_COLOR && a.quads[i].clip >= 1) bRingClipped = true;
        }
    }
    // The ride must reach a ring inside the second mask, or the clip numbering goes untested.
    EXPECT_TRUE(bRingClipped);
    // Frame 1 follows the first Down, which reveals the ring but leaves the focus on Top. Frame 5
    // is the last one before the dialog opens, so frame 8 must match it.
    EXPECT_EQ(together[1].focused, "Top");
    EXPECT_EQ(together[6].focused, "Yes");
    EXPECT_EQ(together[7].focused, "No");
    EXPECT_EQ(together[8].focused, together[5].focused) << "the dialog gone, the menu's focus is back";
}
