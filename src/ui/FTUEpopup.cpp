/*
 * Fills a hint's settings from its template and, when the player's collider enters the trigger,
 * passes them to the application controller for display.
 */
#include "ui/FTUEpopup.h"

#include "app/AppMain.h"
#include "engine/physics/Collider.h"

namespace Frostrun {

void FTUEpopup::ReadFields(const Engine::Json& fields) {
    if (const Engine::Json* anim = Engine::JsonReader::Member(fields, "FTUEanim")) FTUEanim = ParseFtueAnimation(*anim);
    LocalizedTextKey = Engine::JsonReader::GetString(fields, "LocalizedTextKey", LocalizedTextKey);
    PopupDuration = Engine::JsonReader::GetFloat(fields, "PopupDuration", PopupDuration);
}

void FTUEpopup::OnTriggerEnter(Engine::Collider& other) {
    // The null test must come first, because the tag is read through gameObject().
    if (!other.gameObject() || !other.gameObject()->CompareTag("Player") || !AppMain::global) return;
    AppMain::global->DisplayFTUE(static_cast<int>(FTUEanim), LocalizedTextKey, PopupDuration);
}

} // namespace Frostrun
