/*
 * Shows loading progress on a slider, which is looked up by its path when Awake or the first value
 * needs it.
 */
#include "ui/uiLoading.h"

#include <algorithm>

#include "engine/ui/UiSlider.h"
#include "ui/SceneReference.h"

namespace Frostrun {

void uiLoading::ReadFields(const Engine::Json& fields) {
    mBarPath = Engine::JsonReader::GetString(fields, "LoadingBar");
}

void uiLoading::ResolveReferences() {
    if (mbResolved) return;
    // Set before the search, so a bar that is not found is not searched for again.
    mbResolved = true;
    if (!LoadingBar) LoadingBar = SceneReference::Find<Engine::UiSlider>(*this, mBarPath);
}

void uiLoading::Awake() {
    ResolveReferences();
    if (LoadingBar) LoadingBar->SetInteractable(false);
}

void uiLoading::setSliderValue(float val) {
    ResolveReferences();
    if (!LoadingBar) return;
    LoadingBar->SetValue(std::clamp(val, LoadingBar->MinValue(), LoadingBar->MaxValue()));
}

} // namespace Frostrun
