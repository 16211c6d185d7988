/*
 * Connects a settings slider to the analog pad found in the scene. Awake resolves the declared
 * references and hooks up the listeners; InitUI then copies the pad's sensitivity into the slider,
 * and later slider moves go through SetSensitivity to the pad. The number beside the slider is
 * worked out from the slider's own value, so it is redrawn even when no pad is found.
 */
#include "ui/uiControlOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiWidgetAnalogPad.h"

namespace Frostrun {

uiControlOptions::uiControlOptions() {
    mRefs.Declare("titleLabel", titleLabel);
    mRefs.Declare("sensitivitySliderLabel", sensitivitySliderLabel);
    mRefs.Declare("sensitivityValue", sensitivityValue);
    mRefs.Declare("SensitivitySlider", SensitivitySlider);
    mRefs.Declare("CloseButton", CloseButton);
}

void uiControlOptions::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiControlOptions::Awake() {
    mRefs.Resolve(*this);
    if (CloseButton) CloseButton->AddClickListener([] { ScreenCommand::Send(AppCommand::Back); });
    if (SensitivitySlider) SensitivitySlider->AddValueListener([this](float v) { SetSensitivity(v); });
}

// Walks the scene's roots and returns the first match, trying a root's own component before its
// children. Roots already marked destroyed are skipped, so a pad on its way out is not picked.
uiWidgetAnalogPad* uiControlOptions::FindPad() const {
    for (Engine::GameObject* root : gameObject()->GetScene().Roots()) {
        if (root->IsDestroyed()) continue;
        if (auto* pad = root->GetComponent<uiWidgetAnalogPad>()) return pad;
        if (auto* pad = root->GetComponentInChildren<uiWidgetAnalogPad>(true)) return pad;
    }
    return nullptr;
}

void uiControlOptions::enableInteractables(bool enable) {
    if (CloseButton) CloseButton->SetInteractable(enable);
}

void uiControlOptions::InitUI(bool) {
    // The false argument keeps the value listener quiet; otherwise the pad's value would come
    // straight back through SetSensitivity. Without a pad the slider keeps its value.
    if (SensitivitySlider)
        if (uiWidgetAnalogPad* pad = FindPad()) SensitivitySlider->SetValue(pad->GetCurrentAnalogSensitivity(), false);
    RefreshValueText();
}

void uiControlOptions::RefreshLocalizedFields() {
    if (titleLabel) titleLabel->SetText(ScreenServices::GetLocString("ui_control_options"));
    if (sensitivitySliderLabel) sensitivitySliderLabel->SetText(ScreenServices::GetLocString("ui_analog_sensitivity"));
    if (CloseButton) setButtonLabel(CloseButton, ScreenServices::GetLocString("ui_ok"));
}

void uiControlOptions::SetSensitivity(float value) {
    if (uiWidgetAnalogPad* pad = FindPad()) pad->SetAnalogSensitivity(value);
    RefreshValueText();
}

std::string uiControlOptions::SensitivityText(float value) {
    // The scale runs backwards: 0 gives 99 + 1 = 100, 0.5 gives floor(49.5) + 1 = 50, and 1 gives
    // 0 + 1 = 1. The clamp holds out-of-range input to 1..100.
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::floor((1.0f - clamped) * 99.0f)) + 1);
}

void uiControlOptions::RefreshValueText() {
    if (sensitivityValue && SensitivitySlider) sensitivityValue->SetText(SensitivityText(SensitivitySlider->Value()));
}

} // namespace Frostrun
