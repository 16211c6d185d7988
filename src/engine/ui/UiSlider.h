// A value between a minimum and a maximum picked with the pointer along the
// slider's own rect. It places its fill (anchor max along the direction) and
// its handle (both anchors at the value) when those paths are given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiSelectable.h"

namespace Engine {

class RectTransform;

enum class UiSliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class UiSlider : public UiSelectable {
public:
    using ValueListener = std::function<void(float value)>;

    void ReadFields(const Json& fields) override;
    void Awake() override;
    UiEvent HandledUiEvents() const override {
        return UiSelectable::HandledUiEvents() | UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag;
    }
    void OnPointerDown(const UiPointerEvent& event) override;
    void OnDrag(const UiPointerEvent& event) override;

    float Value() const { return mValue; }
    // Clamped to [min, max] (and rounded with whole numbers); listeners run on a change when bNotify.
    void SetValue(float value, bool bNotify = true);
    float NormalizedValue() const;
    void SetNormalizedValue(float t, bool bNotify = true);
    void SetRange(float minValue, float maxValue);
    float MinValue() const { return mMin; }
    float MaxValue() const { return mMax; }
    bool WholeNumbers() const { return mbWholeNumbers; }
    void SetWholeNumbers(bool bWhole) { mbWholeNumbers = bWhole; SetValue(mValue, false); }
    void SetDirection(UiSliderDirection direction) { mDirection = direction; }
    void SetFillRect(RectTransform* fill) { mFill = fill; PlaceVisuals(); }
    void SetHandleRect(RectTransform* handle) { mHandle = handle; PlaceVisuals(); }
    void AddValueListener(ValueListener listener) { mListeners.push_back(std::move(listener)); }
    // The value a pointer at this window pixel picks.
    float ValueAtPixel(Vec2 pixel) const;

private:
    void PlaceVisuals();

    std::vector<ValueListener> mListeners;
    std::string mFillPath, mHandlePath;   // from the template
    RectTransform* mFill = nullptr;       // below this object; null means none
    RectTransform* mHandle = nullptr;     // below this object; null means none
    float mMin = 0, mMax = 1, mValue = 0;
    UiSliderDirection mDirection = UiSliderDirection::LeftToRight;
    bool mbWholeNumbers = false;
};

} // namespace Engine
