/*
 * Holds the member toggles and enforces their exclusivity by calling SetIsOn on them. Toggles join
 * and leave through their own SetGroup, which keeps both sides' pointers in step.
 */
#include "engine/ui/UiToggleGroup.h"

#include <algorithm>

#include "engine/ui/UiToggle.h"

namespace Engine {

void UiToggleGroup::ReadFields(const Json& fields) {
    mbAllowSwitchOff = JsonReader::GetBool(fields, "allowSwitchOff", mbAllowSwitchOff);
}

void UiToggleGroup::Start() {
    if (!mbAllowSwitchOff && !AnyTogglesOn() && !mToggles.empty()) mToggles.front()->SetIsOn(true);
}

void UiToggleGroup::OnDestroy() {
    // Members outliving the group must not point at it.
    std::vector<UiToggle*> members = mToggles;
    // Walks a copy, since SetGroup(nullptr) calls Unregister, which erases from mToggles.
    for (UiToggle* t : members) t->SetGroup(nullptr);
}

UiToggle* UiToggleGroup::ActiveToggle() const {
    for (UiToggle* t : mToggles)
        if (t->IsOn()) return t;
    return nullptr;
}

void UiToggleGroup::SetAllTogglesOff() {
    bool bOld = mbAllowSwitchOff;
    // Lifted for the loop, otherwise the last lit toggle would refuse to switch off.
    mbAllowSwitchOff = true;
    for (UiToggle* t : mToggles) t->SetIsOn(false);
    mbAllowSwitchOff = bOld;
}

void UiToggleGroup::Register(UiToggle& toggle) {
    if (std::find(mToggles.begin(), mToggles.end(), &toggle) == mToggles.end()) mToggles.push_back(&toggle);
}

void UiToggleGroup::Unregister(UiToggle& toggle) { std::erase(mToggles, &toggle); }

// The caller must already be on and registered. Switching off does not notify the group, so this
// does not recurse.
void UiToggleGroup::NotifyToggleOn(UiToggle& toggle) {
    for (UiToggle* t : mToggles)
        if (t != &toggle) t->SetIsOn(false);
}

} // namespace Engine
