// The UI toolkit's owner: fonts, sprite textures and the EventSystem. The
// program makes one and, each frame after the updates, calls BuildFrame to lay
// out every active canvas (by sort order) and fill the renderer's UiDrawList.
// Widgets reach it through UiSystem::Current(). The same layout pass tells the
// focus navigator where the widgets are and draws its ring on top.
#pragma once

#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiFocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpriteAtlas.h"

namespace Engine {

class GameObject;

class UiSystem {
public:
    // Becomes Current() until destroyed.
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    static UiSystem* Current(); // null when there is none

    // ---- each frame ----
    // Clears the list and fills it with every active canvas, back to front.
    // No allocation once the list's capacity and the texts' layouts have settled.
    void BuildFrame(UiDrawList& list);
    // Lays out without drawing to tell the focus navigator where the widgets are now:
    // the focus half of BuildFrame, for frames nobody looks at (headless) and for
    // scripts and tools that change screens and move the focus in one frame.
    void UpdateFocus();
    // The drawing half of BuildFrame: the list as it would be now, with the ring
    // where the last focus scan left it; the focus itself is not touched.
    void FillDrawList(UiDrawList& list);
    // The object of the topmost raycast-target graphic at a window pixel; null for none.
    // A tap beside a usable widget smaller than the touch size still takes it, unless it
    // landed on another usable widget or on a screen above that one.
    GameObject* Raycast(Vec2 pixel);
    // The smallest a widget is to a finger, in window pixels (9 mm at the screen's
    // density); 0 (the default) takes widgets at their drawn size only.
    void SetMinTouchPixels(float pixels) { mMinTouchPixels = pixels > 0 ? pixels : 0; }
    float MinTouchPixels() const { return mMinTouchPixels; }

    // ---- parts ----
    EventSystem& Events() { return mEvents; }
    UiFocusNavigator& Focus() { return mFocus; }
    FontLibrary& Fonts() { return mFonts; }
    UiSpriteAtlas& Sprites() { return mSprites; }

private:
    struct WalkState;
    void Walk(GameObject& object, const UiNodeFrame& frame, WalkState& state, int clip, const UiRect* clipRect,
              int depth);

    FontLibrary mFonts;
    UiSpriteAtlas mSprites;
    EventSystem mEvents;
    UiFocusNavigator mFocus;
    float mMinTouchPixels = 0; // window pixels; 0: off
};

} // namespace Engine
