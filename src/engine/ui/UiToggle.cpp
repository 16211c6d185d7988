/*
 * Keeps an on/off state in step with a checkmark graphic, an optional exclusive group and a list
 * of listeners. Paths read from the fields are resolved in Awake; clicks and code both change the
 * state through SetIsOn, which may refuse to switch off the group's last lit toggle.
 */
#include "engine/ui/UiToggle.h"

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiToggleGroup.h"

namespace Engine {

void UiToggle::ReadFields(const Json& fields) {
    UiSelectable::ReadFields(fields);
    mbIsOn = JsonReader::GetBool(fields, "isOn", mbIsOn);
    mGroupPath = JsonReader::GetString(fields, "group");
    mCheckmarkPath = JsonReader::GetString(fields, "graphic");
}

void UiToggle::Awake() {
    UiSelectable::Awake();
    // A group or checkmark already set from code takes precedence over the path.
    if (!mGroup && !mGroupPath.empty())
        if (GameObject* o = ResolveReference(mGroupPath)) SetGroup(o->GetComponent<UiToggleGroup>());
    if (!mCheckmark && !mCheckmarkPath.empty())
        if (GameObject* o = ResolveReference(mCheckmarkPath)) mCheckmark = o->GetComponent<UiGraphic>();
    ShowCheckmark();
}

void UiToggle::OnDestroy() { SetGroup(nullptr); }

void UiToggle::SetGroup(UiToggleGroup* group) {
    if (mGroup == group) return;
    if (mGroup) mGroup->Unregister(*this);
    mGroup = group;
    if (mGroup) {
        // Registration has to come first: the others switch off only if they find this lit toggle
        // among the members.
        mGroup->Register(*this);
        if (mbIsOn) mGroup->NotifyToggleOn(*this);
    }
}

void UiToggle::SetCheckmark(UiGraphic* graphic) {
    mCheckmark = graphic;
    ShowCheckmark();
}

void UiToggle::ShowCheckmark() {
    if (mCheckmark) mCheckmark->SetEnabled(mbIsOn);
}

void UiToggle::SetIsOn(bool bOn, bool bNotify) {
    if (bOn == mbIsOn) return;
    // The last lit toggle of a group that must keep one lit stays on.
    if (!bOn && mGroup && !mGroup->AllowSwitchOff()) {
        bool bOtherOn = false;
        for (const UiToggle* t : mGroup->Toggles()) bOtherOn = bOtherOn || (t != this && t->IsOn());
        if (!bOtherOn) return;
    }
    // Set before the group is told, because the other toggles refuse to switch off until they see
    // this one on. Their listeners therefore run before this one's.
    mbIsOn = bOn;
    ShowCheckmark();
    if (mbIsOn && mGroup) mGroup->NotifyToggleOn(*this);
    if (bNotify)
        for (std::size_t i = 0; i < mListeners.size(); ++i) mListeners[i](mbIsOn);
}

void UiToggle::OnPointerClick(const UiPointerEvent&) {
    if (IsUsable()) SetIsOn(!mbIsOn);
}

} // namespace Engine
