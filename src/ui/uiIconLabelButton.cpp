/*
 * Keeps two panels of a button opposite to each other, so that turning one on turns the other off.
 * ReadFields stores only paths; the first call of Awake or ShowIconOnly turns them into pointers,
 * once.
 */
#include "ui/uiIconLabelButton.h"

#include "engine/ui/UiImage.h"
#include "ui/SceneReference.h"

namespace Frostrun {

void uiIconLabelButton::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mIconOnlyPanelPath = JsonReader::GetString(fields, "IconOnlyPanel");
    mIconLabelPanelPath = JsonReader::GetString(fields, "IconLabelPanel");
    mIconForLabelPath = JsonReader::GetString(fields, "iconForLabelBtn");
    mIconOnlyPath = JsonReader::GetString(fields, "iconOnly");
}

void uiIconLabelButton::ResolveReferences() {
    if (mbResolved) return;
    mbResolved = true;
    // A pointer set beforehand is kept, and its path is then not looked up.
    if (!IconOnlyPanel) IconOnlyPanel = SceneReference::FindObject(*this, mIconOnlyPanelPath);
    if (!IconLabelPanel) IconLabelPanel = SceneReference::FindObject(*this, mIconLabelPanelPath);
    if (!iconForLabelBtn) iconForLabelBtn = SceneReference::Find<Engine::UiImage>(*this, mIconForLabelPath);
    if (!iconOnly) iconOnly = SceneReference::Find<Engine::UiImage>(*this, mIconOnlyPath);
}

void uiIconLabelButton::Awake() {
    ResolveReferences();
    // This overrides a ShowIconOnly(true) made before Awake, so the icon-only choice has to come
    // after it.
    ShowIconOnly(false);
    ListenMessage("Reset", [this](const Engine::MessageArg&) { ShowIconOnly(false); });
}

void uiIconLabelButton::ShowIconOnly(bool bIconOnly) {
    ResolveReferences();
    if (IconOnlyPanel) IconOnlyPanel->SetActive(bIconOnly);
    if (IconLabelPanel) IconLabelPanel->SetActive(!bIconOnly);
}

} // namespace Frostrun
