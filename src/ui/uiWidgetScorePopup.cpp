/*
 * Writes a pop-up's text and plays its animation as two separate steps, so changing the text does
 * not replay the pop.
 */
#include "ui/uiWidgetScorePopup.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/UiText.h"

namespace Frostrun {

uiWidgetScorePopup::uiWidgetScorePopup() { mRefs.Declare("textComponent", textComponent); }

void uiWidgetScorePopup::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiWidgetScorePopup::Awake() {
    mRefs.Resolve(*this);
    // The children are searched only when the declared path gave no text, so a path in the fields
    // wins.
    if (!textComponent) textComponent = gameObject()->GetComponentInChildren<Engine::UiText>(true);
    animController = GetComponent<Engine::Animator>();
}

void uiWidgetScorePopup::SetDisplayText(std::string_view txt) {
    if (textComponent) textComponent->SetText(txt);
}

void uiWidgetScorePopup::AppendDisplayText(std::string_view txt) {
    if (!textComponent) return;
    // With "50" showing, "Flip" gives "50  Flip"; an empty text still gets the two leading spaces.
    textComponent->SetText(textComponent->Text() + "  " + std::string(txt));
}

void uiWidgetScorePopup::PlayPopAnimation() {
    if (animController) animController->Play(POP_STATE, 0.0f);
}

} // namespace Frostrun
