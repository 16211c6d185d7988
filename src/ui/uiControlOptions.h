// The control options: the steering pad's sensitivity on a 0..1 slider, shown
// as 100 (left) to 1 (right). The pad lives in the HUD; the screen finds it in
// the scene when it is shown.
#pragma once

#include <string>

#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiSlider; class UiText; }

namespace Frostrun {

class uiWidgetAnalogPad;

class uiControlOptions : public uiBASE {
public:
    // Fields (relative paths): "titleLabel", "sensitivitySliderLabel", "sensitivityValue",
    // "SensitivitySlider", "CloseButton".
    uiControlOptions();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // the close button
    void InitUI(bool bSetActive) override;          // the slider from the pad, without events
    void RefreshLocalizedFields() override;

    // The slider moved: the pad's sensitivity follows.
    void SetSensitivity(float value);
    // The whole part of (1 - value) x 99, plus 1.
    static std::string SensitivityText(float value);
    // The scene's steering pad (inactive ones included); null when there is none.
    uiWidgetAnalogPad* FindPad() const;

    Engine::UiText* titleLabel = nullptr;
    Engine::UiText* sensitivitySliderLabel = nullptr;
    Engine::UiText* sensitivityValue = nullptr;
    Engine::UiSlider* SensitivitySlider = nullptr;
    Engine::UiButton* CloseButton = nullptr;

private:
    void RefreshValueText();

    ScreenReferences mRefs;
};

} // namespace Frostrun
