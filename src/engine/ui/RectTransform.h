// Where a UI element sits inside its parent's rectangle: anchors, pivot,
// anchored position, size delta (and the stretch offsets they imply). The UI
// system and the widgets compute rectangles through it, in canvas units and in
// window pixels.
//
// Coordinates follow the window: origin top-left, y down. Anchor and pivot
// (0, 0) are the top-left corner, (1, 1) the bottom-right. The object's local
// scale (x, y) scales the element and its children about the pivot, so scale
// tweens work on UI too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

// A node's place after layout: its rectangle in layout units (canvas units
// before any ancestor's scale) and the map from layout units to window pixels.
struct UiNodeFrame {
    UiRect rect;                  // canvas units, unscaled
    Vec2 mapScale{1, 1};          // pixels per layout unit
    Vec2 mapOffset{0, 0};         // pixels
    UiRect PixelRect() const {
        return {rect.x * mapScale.x + mapOffset.x, rect.y * mapScale.y + mapOffset.y, rect.w * mapScale.x,
                rect.h * mapScale.y};
    }
    Vec2 ToPixels(Vec2 p) const { return {p.x * mapScale.x + mapOffset.x, p.y * mapScale.y + mapOffset.y}; }
    Vec2 FromPixels(Vec2 p) const {
        return {mapScale.x != 0 ? (p.x - mapOffset.x) / mapScale.x : 0, mapScale.y != 0 ? (p.y - mapOffset.y) / mapScale.y : 0};
    }
};

class RectTransform : public Component {
public:
    void ReadFields(const Json& fields) override;

    // ---- placement ----
    Vec2 AnchorMin() const { return mAnchorMin; }
    Vec2 AnchorMax() const { return mAnchorMax; }
    Vec2 Pivot() const { return mPivot; }
    Vec2 AnchoredPosition() const { return mAnchoredPosition; }
    Vec2 SizeDelta() const { return mSizeDelta; }
    void SetAnchorMin(Vec2 v) { mAnchorMin = v; }
    void SetAnchorMax(Vec2 v) { mAnchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) { mAnchorMin = min; mAnchorMax = max; }
    void SetPivot(Vec2 v) { mPivot = v; }
    void SetAnchoredPosition(Vec2 v) { mAnchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { mSizeDelta = v; }
    // Stretch offsets: the rect's top-left corner from the anchor rectangle's
    // top-left, and its bottom-right corner from the anchor rectangle's bottom-right.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // ---- rectangles ----
    // This element's rectangle inside a parent rectangle, before scale (canvas units).
    UiRect RectIn(const UiRect& parent) const;
    // The frame of a child element under parent (the object's local scale applied about its pivot).
    UiNodeFrame ChildFrame(const UiNodeFrame& parent) const;

    // Through the parents up to the canvas; false when the object is under no canvas.
    // Objects without a RectTransform fill their parent.
    static bool ResolveFrame(const GameObject& object, UiNodeFrame& out);
    UiRect CanvasRect() const;  // canvas units, ancestors' scales ignored
    UiRect PixelRect() const;   // window pixels

private:
    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mAnchoredPosition{0, 0}; // canvas units, pivot from the anchor reference point
    Vec2 mSizeDelta{100, 100};    // canvas units added to the anchor rectangle's size
};

} // namespace Engine
