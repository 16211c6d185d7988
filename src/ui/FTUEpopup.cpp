#include "ui/FTUEpopup.h"

#include "app/AppMain.h"
#include "engine/physics/Collider.h"

namespace Frostrun {

namespace {
bool IsPlayer(const Engine::Collider& other) {
    return other.gameObject() && other.gameObject()->CompareTag("Player");
}
} // namespace

void FTUEpopup::ReadFields(const Engine::Json& fields) {
    if (const Engine::Json* anim = Engine::JsonReader::Member(fields, "FTUEanim")) FTUEanim = ParseFtueAnimation(*anim);
    LocalizedTextKey = Engine::JsonReader::GetString(fields, "LocalizedTextKey", LocalizedTextKey);
    PopupDuration = Engine::JsonReader::GetFloat(fields, "PopupDuration", PopupDuration);
}

void FTUEpopup::OnTriggerEnter(Engine::Collider& other) {
    if (!IsPlayer(other) || !AppMain::global) return;
    AppMain::global->DisplayFTUE(static_cast<int>(FTUEanim), LocalizedTextKey, PopupDuration);
}

void TutorialPopupCollider::ReadFields(const Engine::Json& fields) {
    TutorialTextLocID = Engine::JsonReader::GetString(fields, "TutorialTextLocID", TutorialTextLocID);
    ButtonLabelLocID = Engine::JsonReader::GetString(fields, "ButtonLabelLocID", ButtonLabelLocID);
    ImageResourcePath = Engine::JsonReader::GetString(fields, "ImageResourcePath", ImageResourcePath);
}

void TutorialPopupCollider::OnTriggerEnter(Engine::Collider& other) {
    if (!IsPlayer(other) || !AppMain::global) return;
    AppMain::global->DisplayTutorialDialog(TutorialTextLocID, ImageResourcePath, ButtonLabelLocID);
}

} // namespace Frostrun
