/*
 * Boils the interactable flag, pointer counts and focus down to one state and tints the target
 * graphic with that state's colour. Setters and pointer events change a field, then call
 * ApplyState, which asks State again instead of storing a result. ReadFields only stores values,
 * so it must run before Awake for the target path to count.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/ui/UiFields.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

void UiSelectable::ReadFields(const Json& fields) {
    mbInteractable = JsonReader::GetBool(fields, "interactable", mbInteractable);
    mColors.normal = UiFields::GetColor(fields, "normalColor", mColors.normal);
    mColors.highlighted = UiFields::GetColor(fields, "highlightedColor", mColors.highlighted);
    mColors.pressed = UiFields::GetColor(fields, "pressedColor", mColors.pressed);
    mColors.disabled = UiFields::GetColor(fields, "disabledColor", mColors.disabled);
    mTargetPath = JsonReader::GetString(fields, "targetGraphic");
    // Any word but "none" allows focus; the fallback word mirrors the current flag.
    mbNavigable = JsonReader::GetString(fields, "navigation", mbNavigable ? "automatic" : "none") != "none";
    mbDefaultFocus = JsonReader::GetBool(fields, "defaultFocus", mbDefaultFocus);
    mAccessibleNameKey = JsonReader::GetString(fields, "accessibleName", mAccessibleNameKey);
}

void UiSelectable::Awake() {
    // A graphic given earlier through SetTargetGraphic wins over the path and is already tinted.
    if (mTarget) return;
    if (!mTargetPath.empty()) {
        if (GameObject* o = ResolveReference(mTargetPath)) mTarget = o->GetComponent<UiGraphic>();
    } else {
        mTarget = GetComponent<UiGraphic>();
    }
    ApplyState();
}

void UiSelectable::OnEnable() { ApplyState(); }

void UiSelectable::OnDisable() {
    // A hidden widget keeps no hover or press from before.
    mPointersInside = mPointersDown = 0;
    // Focus is not cleared here, so a focused widget is still tinted as highlighted.
    ApplyState();
}

void UiSelectable::SetInteractable(bool bInteractable) {
    mbInteractable = bInteractable;
    ApplyState();
}

void UiSelectable::SetFocused(bool bFocused) {
    if (mbFocused == bFocused) return;
    mbFocused = bFocused;
    ApplyState();
}

void UiSelectable::SetStateColors(const Colors& colors) {
    mColors = colors;
    ApplyState();
}

void UiSelectable::SetTargetGraphic(UiGraphic* graphic) {
    // The old graphic goes back to white, or it would keep the last state's tint.
    if (mTarget) mTarget->SetTint(Color::White());
    mTarget = graphic;
    ApplyState();
}

// The order of the tests is the priority: a focused widget held down is Pressed, and a disabled
// one is Disabled whatever its counts.
UiSelectionState UiSelectable::State() const {
    if (!mbInteractable) return UiSelectionState::Disabled;
    if (mPointersDown > 0) return UiSelectionState::Pressed;
    if (mPointersInside > 0 || mbFocused) return UiSelectionState::Highlighted;
    return UiSelectionState::Normal;
}

void UiSelectable::ApplyState() {
    if (!mTarget) return;
    switch (State()) {
    case UiSelectionState::Normal: mTarget->SetTint(mColors.normal); break;
    case UiSelectionState::Highlighted: mTarget->SetTint(mColors.highlighted); break;
    case UiSelectionState::Pressed: mTarget->SetTint(mColors.pressed); break;
    case UiSelectionState::Disabled: mTarget->SetTint(mColors.disabled); break;
    }
}

void UiSelectable::OnPointerEnter(const UiPointerEvent&) {
    // A count, not a flag: with two pointers inside, one leaving gives 1 and the highlight stays.
    ++mPointersInside;
    ApplyState();
}

void UiSelectable::OnPointerExit(const UiPointerEvent&) {
    // OnDisable may have zeroed the count before this exit; at -1, the next enter would only reach
    // 0 and show no highlight.
    if (mPointersInside > 0) --mPointersInside;
    ApplyState();
}

void UiSelectable::OnPointerDown(const UiPointerEvent&) {
    ++mPointersDown;
    ApplyState();
}

void UiSelectable::OnPointerUp(const UiPointerEvent&) {
    if (mPointersDown > 0) --mPointersDown;
    ApplyState();
}

} // namespace Engine
