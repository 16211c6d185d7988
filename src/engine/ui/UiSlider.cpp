/*
 * Turns a pointer position into a value in the slider's range, and the value into anchors for the
 * fill and handle. A press or drag goes through ValueAtPixel to SetValue, which limits the value,
 * places the visuals and then tells the listeners. ReadFields stores raw settings; Awake resolves
 * the paths and brings the value into range.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

void UiSlider::ReadFields(const Json& fields) {
    UiSelectable::ReadFields(fields);
    mMin = JsonReader::GetFloat(fields, "minValue", mMin);
    mMax = JsonReader::GetFloat(fields, "maxValue", mMax);
    mbWholeNumbers = JsonReader::GetBool(fields, "wholeNumbers", mbWholeNumbers);
    mValue = JsonReader::GetFloat(fields, "value", mValue);
    std::string direction = JsonReader::GetString(fields, "direction", "LeftToRight");
    mDirection = direction == "RightToLeft"   ? UiSliderDirection::RightToLeft
                 : direction == "TopToBottom" ? UiSliderDirection::TopToBottom
                 : direction == "BottomToTop" ? UiSliderDirection::BottomToTop
                                              : UiSliderDirection::LeftToRight;
    mFillPath = JsonReader::GetString(fields, "fillRect");
    mHandlePath = JsonReader::GetString(fields, "handleRect");
}

void UiSlider::Awake() {
    UiSelectable::Awake();
    if (!mFill && !mFillPath.empty())
        if (GameObject* o = ResolveReference(mFillPath)) mFill = o->GetComponent<RectTransform>();
    if (!mHandle && !mHandlePath.empty())
        if (GameObject* o = ResolveReference(mHandlePath)) mHandle = o->GetComponent<RectTransform>();
    // The template's value may lie outside the range until here; listeners are not told of the
    // correction.
    SetValue(mValue, false);
    PlaceVisuals();
}

// A value outside the new range moves to its nearer end without notice: 8 becomes 5 in 0 to 5.
void UiSlider::SetRange(float minValue, float maxValue) {
    mMin = minValue;
    mMax = maxValue;
    SetValue(mValue, false);
}

void UiSlider::SetValue(float value, bool bNotify) {
    // The minimum may be the larger number, so the bounds are ordered before clamping.
    float lo = std::fmin(mMin, mMax), hi = std::fmax(mMin, mMax);
    value = Clamp(value, lo, hi);
    if (mbWholeNumbers) value = std::round(value);
    // Listeners are skipped, but the visuals still need placing because the range may have
    // changed: value 1 sits at the end of 0 to 1, but halfway along 0 to 2.
    if (value == mValue) {
        PlaceVisuals();
        return;
    }
    mValue = value;
    PlaceVisuals();
    // Value and visuals are already updated when listeners run. If one calls SetValue, those after
    // it receive the newer mValue.
    if (bNotify)
        for (std::size_t i = 0; i < mListeners.size(); ++i) mListeners[i](mValue);
}

float UiSlider::NormalizedValue() const { return InverseLerp(mMin, mMax, mValue); }

void UiSlider::SetNormalizedValue(float t, bool bNotify) { SetValue(LerpUnclamped(mMin, mMax, Clamp01(t)), bNotify); }

// Without a rect the current value comes back, so nothing changes. With x 100 and width 200, pixel
// 150 gives t 0.25 left to right and 0.75 right to left. Positions past an end hold that end, and
// a rect without size picks mMin.
float UiSlider::ValueAtPixel(Vec2 pixel) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return mValue;
    UiRect r = rt->PixelRect();
    float t = 0;
    switch (mDirection) {
    case UiSliderDirection::LeftToRight: t = r.w > 0 ? (pixel.x - r.x) / r.w : 0; break;
    case UiSliderDirection::RightToLeft: t = r.w > 0 ? 1 - (pixel.x - r.x) / r.w : 0; break;
    case UiSliderDirection::TopToBottom: t = r.h > 0 ? (pixel.y - r.y) / r.h : 0; break;
    case UiSliderDirection::BottomToTop: t = r.h > 0 ? 1 - (pixel.y - r.y) / r.h : 0; break;
    }
    float value = LerpUnclamped(mMin, mMax, Clamp01(t));
    return mbWholeNumbers ? std::round(value) : value;
}

void UiSlider::OnPointerDown(const UiPointerEvent& event) {
    // The base counts the press even when the slider is not usable; only the value change depends
    // on IsUsable.
    UiSelectable::OnPointerDown(event);
    if (IsUsable()) SetValue(ValueAtPixel(event.position));
}

void UiSlider::OnDrag(const UiPointerEvent& event) {
    if (IsUsable()) SetValue(ValueAtPixel(event.position));
}

void UiSlider::PlaceVisuals() {
    const float t = NormalizedValue();
    const bool bHorizontal = mDirection == UiSliderDirection::LeftToRight || mDirection == UiSliderDirection::RightToLeft;
    const bool bReversed = mDirection == UiSliderDirection::RightToLeft || mDirection == UiSliderDirection::BottomToTop;
    // Anchors run from left and top, so reversed directions flip t: at t 0.3 the fill spans 0.7 to
    // 1 and the handle sits at 0.7. The anchors across the slider keep their values.
    const float at = bReversed ? 1 - t : t;
    if (mFill) {
        Vec2 min = mFill->AnchorMin(), max = mFill->AnchorMax();
        if (bHorizontal) { min.x = bReversed ? at : 0; max.x = bReversed ? 1 : at; }
        else { min.y = bReversed ? at : 0; max.y = bReversed ? 1 : at; }
        mFill->SetAnchors(min, max);
    }
    if (mHandle) {
        Vec2 min = mHandle->AnchorMin(), max = mHandle->AnchorMax();
        if (bHorizontal) min.x = max.x = at;
        else min.y = max.y = at;
        mHandle->SetAnchors(min, max);
    }
}

} // namespace Engine
