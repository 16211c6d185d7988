// Makes its toggles exclusive: turning one on turns the others off. With
// allow-switch-off false (the default) one stays on: clicking the lit toggle
// keeps it lit, and Start lights the first toggle when none is.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class UiToggle;

class UiToggleGroup : public Component {
public:
    void ReadFields(const Json& fields) override;
    void Start() override;
    void OnDestroy() override;

    bool AllowSwitchOff() const { return mbAllowSwitchOff; }
    void SetAllowSwitchOff(bool bAllow) { mbAllowSwitchOff = bAllow; }
    // The first toggle that is on; null when none.
    UiToggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff();
    const std::vector<UiToggle*>& Toggles() const { return mToggles; }

    // ---- called by UiToggle ----
    void Register(UiToggle& toggle);
    void Unregister(UiToggle& toggle);
    void NotifyToggleOn(UiToggle& toggle);

private:
    std::vector<UiToggle*> mToggles; // registered members; they unregister as they go
    bool mbAllowSwitchOff = false;
};

} // namespace Engine
