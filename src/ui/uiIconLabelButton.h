// Sits on a button that shows either an icon alone or an icon with a label;
// uiBASE::setButtonIconLabel switches between the two panels.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine { class UiImage; }

namespace Frostrun {

class uiIconLabelButton : public Engine::Component {
public:
    // Fields: "IconOnlyPanel", "IconLabelPanel", "iconForLabelBtn", "iconOnly" (relative paths).
    void ReadFields(const Engine::Json& fields) override;
    // Shows the label panel, at creation and on "Reset" (the pool's reuse).
    void Awake() override;

    // The icon-only panel on and the icon-and-label panel off, or the reverse.
    void ShowIconOnly(bool bIconOnly);

    Engine::GameObject* IconOnlyPanel = nullptr;   // null means the template has none
    Engine::GameObject* IconLabelPanel = nullptr;  // null means the template has none
    Engine::UiImage* iconForLabelBtn = nullptr;    // the icon beside the label; null means none
    Engine::UiImage* iconOnly = nullptr;           // the icon shown alone; null means none

private:
    void ResolveReferences();

    std::string mIconOnlyPanelPath, mIconLabelPanelPath, mIconForLabelPath, mIconOnlyPath;
    bool mbResolved = false;
};

} // namespace Frostrun
