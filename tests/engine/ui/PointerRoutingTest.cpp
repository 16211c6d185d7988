/*
 * Checks which object receives pointer and back events, and in what order. A test places
 * overlapping, nested or clipped objects on a board, feeds raw pointer events with an id and pixel
 * position to the event system, and looks at click counters, widget states or a journal of event
 * names. Most tests run no frame in between, so routing has to work from the current scene as soon
 * as an event arrives. Pointers are told apart by id: a press, its drag and its release must use
 * the same one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiTestKit.h"

using Engine::GameObject;
using Engine::UiButton;
using Strings = std::vector<std::string>;

namespace {

// Writes "<object>.<Event>" for every pointer event it hears.
class EventJournal : public Engine::Component, public Engine::UiEventHandler {
public:
    // The journal is held by reference and may be shared by several objects, which puts their
    // events in one common order. It must outlive the component.
    explicit EventJournal(Strings& journal) : mJournal(journal) {}
    // These flags name the same eight events that are overridden below. Keep the two in step when
    // an event is added.
    Engine::UiEvent HandledUiEvents() const override {
        using Engine::UiEvent;
        return UiEvent::Enter | UiEvent::Exit | UiEvent::Down | UiEvent::Up | UiEvent::Click | UiEvent::BeginDrag |
               UiEvent::Drag | UiEvent::EndDrag;
    }
    void OnPointerEnter(const Engine::UiPointerEvent&) override { Add("Enter"); }
    void OnPointerExit(const Engine::UiPointerEvent&) override { Add("Exit"); }
    void OnPointerDown(const Engine::UiPointerEvent&) override { Add("Down"); }
    void OnPointerUp(const Engine::UiPointerEvent&) override { Add("Up"); }
    void OnPointerClick(const Engine::UiPointerEvent&) override { Add("Click"); }
    void OnBeginDrag(const Engine::UiPointerEvent&) override { Add("BeginDrag"); }
    void OnDrag(const Engine::UiPointerEvent&) override { Add("Drag"); }
    void OnEndDrag(const Engine::UiPointerEvent&) override { Add("EndDrag"); }

private:
    // The object's name goes in front so that entries from a parent and its child stay
    // distinguishable in a shared journal.
    void Add(const char* what) { mJournal.push_back(gameObject()->Name() + "." + what); }
    Strings& mJournal;
};

struct ButtonBoard : UiTest::UiWorld {
    // A button at (100,100)-(300,200) with a counter on its clicks.
    UiButton* AddButton(const char* name, float x, float y, int& clicks, GameObject* parent = nullptr) {
        GameObject* o = Add(name, parent, {x, y}, {200, 100});
        o->AddComponent<Engine::UiImage>();
        auto* button = o->AddComponent<UiButton>();
        // The counter is captured by reference, so the caller's int has to stay alive for as long
        // as taps can reach the button.
        button->AddClickListener([&clicks] { ++clicks; });
        return button;
    }
    Engine::EventSystem& events() { return ui->Events(); }
    // Press and release at one point, without a move before or an exit after, as a quick touch
    // would arrive.
    void Tap(std::int64_t id, float x, float y) {
        events().PointerDown(id, x, y);
        events().PointerUp(id, x, y);
    }
};

} // namespace

TEST(PointerRouting, TopmostTargetTakesTheClick) {
    ButtonBoard board;
    int lower = 0, upper = 0;
    board.AddButton("Lower", 100, 100, lower);
    board.AddButton("Upper", 150, 150, upper); // drawn later: on top where they overlap
    // One board serves all the cases, so the expected counts are running totals. Lower covers
    // (100,100)-(300,200) and Upper (150,150)-(350,250): the tap at (200,180) lies in both and
    // adds to Upper alone, giving 1 and 1.
    struct Case {
        const char* name;
        float x, y;
        int lower, upper;
    };
    const Case cases[] = {
        {"only the lower button", 120, 120, 1, 0},
        {"the overlap", 200, 180, 1, 1},
        {"only the upper button", 320, 230, 1, 2},
        {"nothing", 600, 600, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.Tap(1, c.x, c.y);
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
    }
}

TEST(PointerRouting, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
    ButtonBoard board;
    int below = 0, above = 0;
    // A second canvas with the same reference size as the tests' full screens, so that both
    // buttons cover the point (150, 150).
    GameObject* overlay = board.scene().CreateGameObject("Overlay");
    auto* overlayCanvas = overlay->AddComponent<Engine::Canvas>();
    overlayCanvas->SetReferenceResolution({1080, 1920});
    overlayCanvas->SetSortOrder(10);
    // Above is created first. By creation order alone the later Below would be on top, so a click
    // on Above shows that the canvas's sort order decides.
    board.AddButton("Above", 100, 100, above, overlay);
    board.AddButton("Below", 100, 100, below);
    board.Tap(1, 150, 150);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST(PointerRouting, DisabledOrInactiveButtonsDoNotClick) {
    // Both buttons share one rectangle. What matters is whether Upper is still hit at all: its
    // image keeps taking the tap when only the button is unusable, and lets it through only when
    // the whole object is inactive.
    struct Case {
        const char* name;
        bool bInteractable, bEnabled, bActive;
        int upperClicks, lowerClicks;
    };
    const Case cases[] = {
        {"usable", true, true, true, 1, 0},
        {"not interactable: still blocks the one below", false, true, true, 0, 0},
        {"component disabled: the image still blocks", true, false, true, 0, 0},
        {"object inactive: the one below gets it", true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonBoard board;
        int lower = 0, upper = 0;
        board.AddButton("Lower", 100, 100, lower);
        UiButton* button = board.AddButton("Upper", 100, 100, upper);
        button->SetInteractable(c.bInteractable);
        button->SetEnabled(c.bEnabled);
        button->gameObject()->SetActive(c.bActive);
        board.Tap(1, 150, 150);
        EXPECT_EQ(upper, c.upperClicks);
        EXPECT_EQ(lower, c.lowerClicks);
        // A click from code must follow the same three conditions as a tap. It comes after the
        // counters are checked, because a successful one may raise them.
        EXPECT_EQ(button->Click(), c.bInteractable && c.bEnabled && c.bActive);
    }
}

TEST(PointerRouting, ButtonColoursFollowHoverPressAndDisable) {
    ButtonBoard board;
    int clicks = 0;
    UiButton* button = board.AddButton("B", 100, 100, clicks);
    // The four colours all differ, so a matching tint identifies one state.
    Engine::UiSelectable::Colors colors;
    colors.normal = Engine::Color{1, 1, 1, 1};
    colors.highlighted = Engine::Color{0.9f, 0.9f, 0.9f, 1};
    colors.pressed = Engine::Color{0.5f, 0.5f, 0.5f, 1};
    colors.disabled = Engine::Color{0.2f, 0.2f, 0.2f, 0.5f};
    button->SetStateColors(colors);
    auto* image = button->GetComponent<Engine::UiImage>();
    EXPECT_EQ(image->Tint(), colors.normal);
    // Id -1 stands for the mouse, which can hover without a press. The tint is read right after
    // the event with no frame between, so it must change at once.
    board.events().PointerMove(-1, 150, 150);
    EXPECT_EQ(image->Tint(), colors.highlighted);
    board.events().PointerDown(-1, 150, 150);
    EXPECT_EQ(image->Tint(), colors.pressed);
    // The pointer is still over the button after the release, so the colour returns to highlighted
    // and not to normal.
    board.events().PointerUp(-1, 150, 150);
    EXPECT_EQ(image->Tint(), colors.highlighted);
    board.events().PointerMove(-1, 600, 600);
    EXPECT_EQ(image->Tint(), colors.normal);
    // The pointer has already left, so the disabled colour here comes from the flag alone.
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), colors.disabled);
}

TEST(PointerRouting, EnterAndExitFollowTheHoveredChain) {
    ButtonBoard board;
    Strings journal;
    // The child's (100,100)-(200,200) lies inside the panel's 500 by 500. Being over the child
    // therefore means being over both, and the panel must hear nothing when the pointer goes in.
    GameObject* panel = board.Add("Panel", nullptr, {0, 0}, {500, 500});
    panel->AddComponent<Engine::UiImage>();
    panel->AddComponent<EventJournal>(journal);
    GameObject* child = board.Add("Child", panel, {100, 100}, {100, 100});
    child->AddComponent<Engine::UiImage>();
    child->AddComponent<EventJournal>(journal);

    board.events().PointerMove(-1, 50, 50);
    EXPECT_EQ(journal, (Strings{"Panel.Enter"}));
    journal.clear();
    board.events().PointerMove(-1, 150, 150); // into the child: the panel is still under the pointer
    EXPECT_EQ(journal, (Strings{"Child.Enter"}));
    journal.clear();
    board.events().PointerMove(-1, 160, 160); // no change, no event
    EXPECT_TRUE(journal.empty());
    board.events().PointerMove(-1, 800, 800); // off both
    // Exits run from the innermost object outwards, so the child leaves before its parent.
    EXPECT_EQ(journal, (Strings{"Child.Exit", "Panel.Exit"}));
    journal.clear();
    board.events().PointerMove(-1, 150, 150);
    // The enters of this second visit were covered above; they are dropped so that only the exits
    // remain.
    journal.clear();
    board.events().PointerExit(-1); // the mouse left the window
    EXPECT_EQ(journal, (Strings{"Child.Exit", "Panel.Exit"}));
}

TEST(PointerRouting, DragBeginsOnlyPastTheThreshold) {
    ButtonBoard board;
    Strings journal;
    GameObject* target = board.Add("T", nullptr, {0, 0}, {500, 500});
    target->AddComponent<Engine::UiImage>();
    target->AddComponent<EventJournal>(journal);
    // Set explicitly so that the distances in the table do not depend on the default.
    board.events().SetDragThreshold(10);

    struct Case {
        const char* name;
        std::vector<float> moves; // x of each move after going down at x = 100
        Strings expected;         // after the up where the last move ended
    };
    // A single move to 130 is 30 away from the press, so BeginDrag and the first Drag come from
    // the same move. In the last case the path adds up to 34, but the pointer is at most 6 from
    // the press, so no drag starts.
    const Case cases[] = {
        {"a wobble is still a click", {105},
         {"T.Enter", "T.Down", "T.Up", "T.Click"}},
        {"a drag on the pressed object still clicks when released on it", {130},
         {"T.Enter", "T.Down", "T.BeginDrag", "T.Drag", "T.Up", "T.Click", "T.EndDrag"}},
        // The threshold counts from the press: steps of 4 pass 10 on the third one.
        {"a slow drag of small steps begins once it is far enough from the press", {104, 108, 112, 116},
         {"T.Enter", "T.Down", "T.BeginDrag", "T.Drag", "T.Drag", "T.Up", "T.Click", "T.EndDrag"}},
        {"wobbling to and fro near the press is still a click", {106, 97, 105, 94},
         {"T.Enter", "T.Down", "T.Up", "T.Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        board.events().PointerDown(7, 100, 100);
        for (float x : c.moves) board.events().PointerMove(7, x, 100);
        board.events().PointerUp(7, c.moves.back(), 100);
        // The same board and id are used for all cases. Leaving here makes the next case start
        // with Enter again.
        board.events().PointerExit(7);
        // Only the target writes to the journal, so its last entry is the exit just caused; it is
        // taken off before comparing.
        journal.pop_back(); // the exit
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(PointerRouting, ScrollingUnderAButtonCancelsItsClick) {
    ButtonBoard board;
    GameObject* list = board.Add("List", nullptr, {0, 0}, {600, 600});
    list->AddComponent<Engine::UiImage>();
    auto* scroll = list->AddComponent<Engine::UiScrollRect>();
    // The content is 1200 high in a 600 high list, so there is something to scroll vertically.
    GameObject* content = board.Add("Content", list, {0, 0}, {600, 1200});
    scroll->SetContent(content->GetComponent<Engine::RectTransform>());
    int clicks = 0;
    UiButton* button = board.AddButton("Item", 100, 100, clicks, content);

    // A plain tap first proves that the button can be clicked inside the list; otherwise the
    // missing click later on would prove nothing.
    board.Tap(1, 150, 150);
    EXPECT_EQ(clicks, 1);

    board.events().PointerDown(1, 150, 150);
    EXPECT_EQ(button->State(), Engine::UiSelectionState::Pressed);
    board.events().PointerMove(1, 150, 120); // 30 px: the list takes the drag
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NE(button->State(), Engine::UiSelectionState::Pressed);
    // Coming back does not restore the press. Once the list has taken the drag, a release over the
    // same button is no longer a click, and the count stays at the 1 from the tap.
    board.events().PointerMove(1, 150, 150); // back over the button
    board.events().PointerUp(1, 150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST(PointerRouting, TouchesAreTrackedApartById) {
    ButtonBoard board;
    int left = 0, right = 0;
    board.AddButton("Left", 100, 100, left);
    board.AddButton("Right", 600, 100, right);

    // Both fingers are down at once and the second is lifted first. Its release must click Right
    // while the press on Left stays pending until id 11 goes up.
    board.events().PointerDown(11, 150, 150);
    board.events().PointerDown(12, 650, 150);
    board.events().PointerUp(12, 650, 150);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    board.events().PointerUp(11, 150, 150);
    EXPECT_EQ(left, 1);

    // Down on one button and up on the other is no click for either.
    board.events().PointerDown(13, 150, 150);
    board.events().PointerUp(13, 650, 150);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST(PointerRouting, ContentClippedByAScrollViewportIsNotHit) {
    ButtonBoard board;
    GameObject* list = board.Add("List", nullptr, {0, 0}, {400, 400});
    // No mask component is added and no content is assigned, so the clipping tested here comes
    // from the scroll rect itself.
    list->AddComponent<Engine::UiScrollRect>();
    GameObject* content = board.Add("Content", list, {0, 0}, {400, 1000});
    int clicks = 0;
    board.AddButton("Far", 0, 600, clicks, content); // below the viewport's bottom edge
    // Far covers y 600 to 700, so (100, 650) lies within its own rectangle but below the viewport,
    // which ends at 400.
    board.Tap(1, 100, 650);
    EXPECT_EQ(clicks, 0);
    // Negative y moves the content up: 600 - 500 puts Far at y 100 to 200, inside the viewport,
    // and the tap at y 150 reaches it.
    content->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -500});
    board.Tap(1, 100, 150);
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, BackGoesToTheNewestListenerThatTakesIt) {
    ButtonBoard board;
    Strings journal;
    auto& events = board.events();
    // Listeners are asked from the newest to the oldest. Returning true takes the key and ends the
    // search, while false passes it on.
    events.AddBackListener([&] { journal.push_back("menu"); return true; });
    // The id is kept so that this listener can be removed from the middle of the list later.
    int dialog = events.AddBackListener([&] { journal.push_back("dialog"); return true; });
    events.AddBackListener([&] { journal.push_back("hud passes"); return false; });
    EXPECT_TRUE(events.Back());
    EXPECT_EQ(journal, (Strings{"hud passes", "dialog"}));
    journal.clear();
    events.RemoveBackListener(dialog);
    EXPECT_TRUE(events.Back());
    EXPECT_EQ(journal, (Strings{"hud passes", "menu"}));

    // A listener that removes itself while handling the key.
    journal.clear();
    int once = 0;
    // The lambda reads the id through a reference, because the id is known only after the listener
    // has been added. It removes itself while it is being called, so nothing captured is used
    // after that line.
    once = events.AddBackListener([&] { journal.push_back("once"); events.RemoveBackListener(once); return true; });
    EXPECT_TRUE(events.Back());
    // The second Back shows that the removal took effect and that the remaining listeners are
    // still asked in order, without the dialog removed earlier.
    EXPECT_TRUE(events.Back());
    EXPECT_EQ(journal, (Strings{"once", "hud passes", "menu"}));
}

TEST(PointerRouting, ATapBesideASmallWidgetTakesItUpToTheTouchSize) {
    struct Case {
        const char* name;
        float touch;     // the touch size, pixels (0: off)
        bool bDialog;    // a full-screen dialog drawn over the menu
        float x;         // where the tap lands (y 130: the buttons' middle)
        int small, next; // clicks expected
    };
    // Small at x 100..160, Next at 200..260, both 60 high at y 100..160; touch 120 grows each 30 a side.
    const Case cases[] = {
        {"on the button", 120, false, 130, 1, 0},
        {"beside it, inside the touch size", 120, false, 75, 1, 0},
        {"beside it, outside the touch size", 120, false, 65, 0, 0},
        {"between two: the nearer one", 120, false, 170, 1, 0},
        {"between two: the other nearer one", 120, false, 190, 0, 1},
        {"no touch size: only the drawn rect", 0, false, 75, 0, 0},
        {"a dialog over the menu keeps the tap", 120, true, 75, 0, 0},
    };
    // At x 170 the tap is 10 from Small's edge (160) and 30 from Next's (200), so Small wins; at
    // 190 the distances swap. On the left, Small grows from 100 down to 70, which takes in 75 but
    // not 65.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonBoard board;
        GameObject* menu = board.Add("Menu", nullptr, {0, 0}, {1080, 1920});
        // A tap beside a button therefore lands on this image. The grown button has to win over
        // the background of its own screen.
        menu->AddComponent<Engine::UiImage>(); // the menu's background takes taps too
        int small = 0, next = 0, dialogTaps = 0;
        // Built here and not with the board's AddButton, whose fixed 200 by 100 is already wide
        // enough to hide the effect being tested.
        auto button = [&](const char* name, float x, int& clicks) {
            GameObject* o = board.Add(name, menu, {x, 100}, {60, 60});
            o->AddComponent<Engine::UiImage>();
            o->AddComponent<UiButton>()->AddClickListener([&clicks] { ++clicks; });
        };
        button("Small", 100, small);
        button("Next", 200, next);
        // The dialog's own image lies under the tap at x 75, so the tap belongs to the dialog and
        // must not reach through to Small's grown area. Ok is far away at (500, 900) and must not
        // count it either.
        if (c.bDialog) {
            GameObject* dialog = board.Add("Dialog", nullptr, {0, 0}, {1080, 1920});
            dialog->AddComponent<Engine::UiImage>();
            GameObject* ok = board.Add("Ok", dialog, {500, 900}, {200, 100});
            ok->AddComponent<Engine::UiImage>();
            ok->AddComponent<UiButton>()->AddClickListener([&dialogTaps] { ++dialogTaps; });
        }
        board.ui->SetMinTouchPixels(c.touch);
        // A frame runs after the touch size is set, so the tap is tested against a board that has
        // been drawn with it.
        board.Frame();
        board.Tap(1, c.x, 130);
        EXPECT_EQ(small, c.small);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(dialogTaps, 0);
    }
}
