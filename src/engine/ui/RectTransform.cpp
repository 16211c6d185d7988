/*
 * Turns anchors, pivot, position and size delta into rectangles. RectIn lays an element out in its
 * parent's unscaled rectangle, ChildFrame folds the local scale into the map to pixels, and
 * ResolveFrame chains these from the root canvas down. Nothing is cached, so CanvasRect and
 * PixelRect walk the parents again on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"

namespace Engine {

void RectTransform::ReadFields(const Json& fields) {
    mAnchorMin = UiFields::GetVec2(fields, "anchorMin", mAnchorMin);
    mAnchorMax = UiFields::GetVec2(fields, "anchorMax", mAnchorMax);
    mPivot = UiFields::GetVec2(fields, "pivot", mPivot);
    mAnchoredPosition = UiFields::GetVec2(fields, "anchoredPosition", mAnchoredPosition);
    mSizeDelta = UiFields::GetVec2(fields, "sizeDelta", mSizeDelta);
    // Offsets come last because their setters rewrite position and size delta using the pivot read
    // above. With both present, SetOffsetMax keeps the minimum just set.
    if (JsonReader::Member(fields, "offsetMin")) SetOffsetMin(UiFields::GetVec2(fields, "offsetMin", {}));
    if (JsonReader::Member(fields, "offsetMax")) SetOffsetMax(UiFields::GetVec2(fields, "offsetMax", {}));
}

// With anchor rectangle size A: rect.min = anchorMin + pos - size*pivot and
// size = A + sizeDelta, so the offsets below are exact inverses.
Vec2 RectTransform::OffsetMin() const {
    return {mAnchoredPosition.x - mSizeDelta.x * mPivot.x, mAnchoredPosition.y - mSizeDelta.y * mPivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {mAnchoredPosition.x + mSizeDelta.x * (1 - mPivot.x), mAnchoredPosition.y + mSizeDelta.y * (1 - mPivot.y)};
}

// Moves the minimum edge while OffsetMax stays put. With pivot 0.5, position 0 and size delta 100
// the offsets are -50 and 50; setting 10 gives size delta 40 and position 30, so they become 10
// and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - OffsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += Vec2{offset.x * (1 - mPivot.x), offset.y * (1 - mPivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - OffsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += Vec2{offset.x * mPivot.x, offset.y * mPivot.y};
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    float ax0 = parent.x + parent.w * mAnchorMin.x;
    float ay0 = parent.y + parent.h * mAnchorMin.y;
    float ax1 = parent.x + parent.w * mAnchorMax.x;
    float ay1 = parent.y + parent.h * mAnchorMax.y;
    // Equal anchors span 0, so the size delta is the whole size; anchors 0 and 1 in a 200-wide
    // parent with size delta -20 give 180.
    float w = (ax1 - ax0) + mSizeDelta.x;
    float h = (ay1 - ay0) + mSizeDelta.y;
    float px = ax0 + (ax1 - ax0) * mPivot.x + mAnchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * mPivot.y + mAnchoredPosition.y;
    return {px - w * mPivot.x, py - h * mPivot.y, w, h};
}

UiNodeFrame RectTransform::ChildFrame(const UiNodeFrame& parent) const {
    UiNodeFrame frame;
    frame.rect = RectIn(parent.rect);
    const Vec3& scale = transform().LocalScale();
    if (scale.x == 1 && scale.y == 1) {
        frame.mapScale = parent.mapScale;
        frame.mapOffset = parent.mapOffset;
        return frame;
    }
    Vec2 pivot{frame.rect.x + frame.rect.w * mPivot.x, frame.rect.y + frame.rect.h * mPivot.y};
    frame.mapScale = {parent.mapScale.x * scale.x, parent.mapScale.y * scale.y};
    // Keeps the pivot's pixel in place: with an identity parent map, pivot 100 and scale 2, the
    // offset is -100, and 100 * 2 - 100 is 100 again.
    frame.mapOffset = {parent.mapOffset.x + parent.mapScale.x * pivot.x * (1 - scale.x),
                       parent.mapOffset.y + parent.mapScale.y * pivot.y * (1 - scale.y)};
    return frame;
}

bool RectTransform::ResolveFrame(const GameObject& object, UiNodeFrame& out) {
    // Tested before the parent, so the root canvas ends the recursion and its own RectTransform is
    // not applied.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        out = canvas->RootFrame();
        return true;
    }
    const GameObject* parent = object.Parent();
    if (!parent) return false;
    UiNodeFrame parentFrame;
    if (!ResolveFrame(*parent, parentFrame)) return false;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    out = rt ? rt->ChildFrame(parentFrame) : parentFrame;
    return true;
}

UiRect RectTransform::CanvasRect() const {
    UiNodeFrame frame;
    return ResolveFrame(*gameObject(), frame) ? frame.rect : UiRect{};
}

UiRect RectTransform::PixelRect() const {
    UiNodeFrame frame;
    return ResolveFrame(*gameObject(), frame) ? frame.PixelRect() : UiRect{};
}

} // namespace Engine
