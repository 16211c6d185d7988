/*
 * Finds a text field by its relative path at Awake and writes the localized string of a key into
 * it.
 */
#include "ui/uiModlessMessage.h"

#include "engine/ui/UiText.h"
#include "ui/SceneReference.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

void uiModlessMessage::ReadFields(const Engine::Json& fields) {
    // The present key is passed as the fallback, so a template without this field keeps it.
    messageLocKey = Engine::JsonReader::GetString(fields, "messageLocKey", messageLocKey);
    mContentPath = Engine::JsonReader::GetString(fields, "txtFieldContent");
}

void uiModlessMessage::Awake() {
    if (!txtFieldContent) txtFieldContent = SceneReference::Find<Engine::UiText>(*this, mContentPath);
    RefreshLocalizedFields();
}

void uiModlessMessage::RefreshLocalizedFields() {
    if (txtFieldContent) txtFieldContent->SetText(ScreenServices::GetLocString(messageLocKey));
}

} // namespace Frostrun
