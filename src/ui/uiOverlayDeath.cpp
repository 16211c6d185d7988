/*
 * Switches an icon on and off and plays its scale transition as it appears. ReadFields and Awake
 * fill the icon pointer, then Start caches the transition and hides the icon.
 */
#include "ui/uiOverlayDeath.h"

#include "engine/ui/UiImage.h"
#include "ui/TransitionScale.h"

namespace Frostrun {

uiOverlayDeath::uiOverlayDeath() { mRefs.Declare("DeathIcon", DeathIcon); }

void uiOverlayDeath::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }
void uiOverlayDeath::Awake() { mRefs.Resolve(*this); }

void uiOverlayDeath::Start() {
    if (DeathIcon) _transition = DeathIcon->GetComponent<TransitionScale>();
    Hide();
}

void uiOverlayDeath::Show() {
    if (!DeathIcon) return;
    // Looked up again because Show may be called before Start has cached it.
    if (!_transition) _transition = DeathIcon->GetComponent<TransitionScale>();
    DeathIcon->gameObject()->SetActive(true);
    if (_transition) _transition->Invoke();
}

void uiOverlayDeath::Hide() {
    if (DeathIcon) DeathIcon->gameObject()->SetActive(false);
}

bool uiOverlayDeath::IsShowing() const { return DeathIcon && DeathIcon->gameObject()->ActiveInHierarchy(); }

} // namespace Frostrun
