/*
 * Writes the localized loading text into a label on Awake and lets callers show or hide that
 * label's object.
 */
#include "ui/uiWidgetBackground.h"

#include "engine/ui/UiText.h"
#include "ui/SceneReference.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

void uiWidgetBackground::ReadFields(const Engine::Json& fields) {
    mLoadingPath = Engine::JsonReader::GetString(fields, "txtLoading");
}

void uiWidgetBackground::Awake() {
    // A label assigned before Awake takes precedence over the path from the fields.
    if (!txtLoading) txtLoading = SceneReference::Find<Engine::UiText>(*this, mLoadingPath);
    if (txtLoading) txtLoading->SetText(ScreenServices::GetLocString("ui_loading"));
}

void uiWidgetBackground::ShowLoading(bool bShow) {
    if (txtLoading) txtLoading->gameObject()->SetActive(bShow);
}

} // namespace Frostrun
