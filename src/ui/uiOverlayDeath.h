// The death icon of endless runs: pops in with its scale transition when the
// rider dies and hides again when the rider resets or the run is left.
#pragma once

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Engine { class UiImage; }

namespace Frostrun {

class TransitionScale;

class uiOverlayDeath : public Engine::Component {
public:
    // Field: "DeathIcon" (relative path).
    uiOverlayDeath();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    // Finds the icon's transition and hides the icon.
    void Start() override;

    void Show();
    void Hide();
    bool IsShowing() const;

    Engine::UiImage* DeathIcon = nullptr;    // null: nothing to show
    TransitionScale* _transition = nullptr;  // on the icon; null: shown without the pop

private:
    ScreenReferences mRefs;
};

} // namespace Frostrun
