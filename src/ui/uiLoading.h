// The loading screen's progress bar; the boot scene moves it as the game scene
// loads. The player cannot drag it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine { class UiSlider; }

namespace Frostrun {

class uiLoading : public Engine::Component {
public:
    // Field: "LoadingBar" (relative path to a slider).
    void ReadFields(const Engine::Json& fields) override;
    // Makes the bar non-interactable.
    void Awake() override;

    // Shows val, clamped to the bar's minimum and maximum.
    void setSliderValue(float val);

    Engine::UiSlider* LoadingBar = nullptr; // null means the template has none

private:
    void ResolveReferences();

    std::string mBarPath;
    bool mbResolved = false;
};

} // namespace Frostrun
