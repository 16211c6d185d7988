// The root of a UI tree: a reference resolution that scales with the window
// ("scale with screen size", blending width and height by a match factor) and
// a sort order. The UI system draws active root canvases by sort order, then
// by the order they were enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Canvas : public Component {
public:
    void ReadFields(const Json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- the window (one for every canvas) ----
    // Window size in pixels; the program calls this each frame (default 1280x720).
    static void SetScreenSize(int width, int height);
    static Vec2 ScreenSize();

    // ---- scaling ----
    void SetReferenceResolution(Vec2 size) { mReferenceResolution = size; }
    Vec2 ReferenceResolution() const { return mReferenceResolution; }
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    void SetMatchWidthOrHeight(float match) { mMatch = Clamp01(match); }
    float MatchWidthOrHeight() const { return mMatch; }
    float ScaleFactor() const;      // window pixels per canvas unit
    Vec2 CanvasSize() const;        // the window in canvas units
    UiNodeFrame RootFrame() const;  // the whole canvas, mapped to the window

    // ---- order ----
    void SetSortOrder(int order) { mSortOrder = order; }
    int SortOrder() const { return mSortOrder; }
    // False for a canvas under another canvas (its parent draws it).
    bool IsRootCanvas() const;

    // Active root canvases in drawing order (refreshed by SortActive).
    static const std::vector<Canvas*>& Active();
    // Orders Active() by sort order in place (no allocation); the UI system calls it.
    static void SortActive();

private:
    Vec2 mReferenceResolution{1920, 1080}; // canvas units
    float mMatch = 0.5f;
    int mSortOrder = 0;
    unsigned mEnableSequence = 0;          // tie-break: earlier enabled draws first
};

} // namespace Engine
