// The keyboard and game-pad focus: which widget of the topmost screen the arrows
// and d-pad move between (by where the widgets sit on screen), what Submit presses,
// and the ring drawn around it.
//
// A screen is a child of a root canvas; the topmost one is the last drawn that
// holds a navigable widget (a selectable that is active, enabled, interactable,
// not clipped away and whose "navigation" is not "none"). The UI system hands in
// the widgets' window rectangles while it lays out each frame, so moves read the
// layout of the frame drawn last. The focus starts on the screen's "defaultFocus"
// widget, else its first one, and comes back to where it was when a screen
// over it (a dialog) goes; it is shown (ring and highlight) once a key or pad
// moved or pressed, and hidden again by a pointer press.
#pragma once

#include <vector>

#include "engine/core/GameObjectId.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

class GameObject;
class Scene;
class UiSelectable;

enum class UiMove { Up, Down, Left, Right, Next, Previous };

class UiFocusNavigator {
public:
    static constexpr float RING_GAP = 3.0f;        // pixels between the widget and the ring
    static constexpr float MIN_RING_WIDTH = 3.0f;  // pixels
    static constexpr Color RING_COLOR{1.0f, 0.78f, 0.1f, 1.0f};
    static constexpr Color RING_SHADOW{0.05f, 0.08f, 0.18f, 0.7f}; // keeps the ring readable on light panels

    UiFocusNavigator();

    // ---- the layout pass (the UI system) ----
    void BeginScan();
    // In drawing order; screen grows with each root canvas child; clip -1 for none.
    void AddCandidate(UiSelectable& selectable, const UiRect& pixelRect, int screen, int clip);
    // Keeps the focus on the topmost screen (its default when it left it).
    void EndScan();
    // The ring around the focused widget, when shown.
    void FillRing(UiDrawList& list) const;

    // ---- input ----
    // A direction or reading-order step. Shows the focus; the first press only shows
    // where it is. Left / right on a slider change its value. False when nothing moved.
    bool Move(UiMove move);
    // Presses the focused widget (button click, toggle flip, input field selected).
    // False when there is nothing to press.
    bool Submit();
    // A pointer went down: the player uses the pointer, the ring goes.
    void HideFocus();

    // ---- state ----
    GameObject* Focused() const;
    // Focus a widget of the topmost screen (null clears it and what was remembered); false when it is not one.
    bool SetFocused(GameObject* object);
    bool IsFocusVisible() const { return mbVisible; }
    void SetFocusVisible(bool bVisible);
    // The focused widget's window rectangle from the last layout; false without focus.
    bool FocusRect(UiRect& out) const;

private:
    static constexpr std::size_t MAX_HISTORY = 8;
    struct Remembered {
        Scene* scene = nullptr;
        GameObjectId id;
    };
    struct Candidate {
        Scene* scene = nullptr;
        GameObjectId id;
        UiRect rect;
        int screen = 0;
        int clip = -1;
    };

    UiSelectable* Resolve(const Candidate& c) const;
    UiSelectable* FocusedSelectable() const;
    int FindTop(GameObject* object) const;  // index in mCandidates on the top screen; -1 none
    int DefaultIndex() const;
    int FindInDirection(int from, UiMove move) const;
    void Focus(int index);                  // moves the highlight with it

    std::vector<Candidate> mCandidates;     // last layout; reserved, cleared each frame
    int mTopScreen = -1;
    int mFocus = -1;                        // into mCandidates
    Scene* mFocusScene = nullptr;
    GameObjectId mFocusId;
    std::vector<Remembered> mHistory;       // focus on screens now covered, newest last
    bool mbVisible = false;
    bool mbOnFallback = false;              // on the first widget only because the default was not usable, not moved since
};

} // namespace Engine
