/*
 * Opens the tutorial dialog through the global AppMain when the player enters the trigger.
 */
#include "ui/TutorialPopupCollider.h"

#include "app/AppMain.h"
#include "engine/physics/Collider.h"

namespace Frostrun {

void TutorialPopupCollider::ReadFields(const Engine::Json& fields) {
    TutorialTextLocID = Engine::JsonReader::GetString(fields, "TutorialTextLocID", TutorialTextLocID);
    ButtonLabelLocID = Engine::JsonReader::GetString(fields, "ButtonLabelLocID", ButtonLabelLocID);
    ImageResourcePath = Engine::JsonReader::GetString(fields, "ImageResourcePath", ImageResourcePath);
}

void TutorialPopupCollider::OnTriggerEnter(Engine::Collider& other) {
    // The object is tested before its tag is read through it; anything not tagged Player is
    // ignored, as is every entry while AppMain::global is null.
    if (!other.gameObject() || !other.gameObject()->CompareTag("Player") || !AppMain::global) return;
    AppMain::global->DisplayTutorialDialog(TutorialTextLocID, ImageResourcePath, ButtonLabelLocID);
}

} // namespace Frostrun
