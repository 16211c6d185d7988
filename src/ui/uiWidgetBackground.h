// The background panel behind loading and the menus; says "loading" in the
// current language.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine { class UiText; }

namespace Frostrun {

class uiWidgetBackground : public Engine::Component {
public:
    // Field: "txtLoading" (relative path).
    void ReadFields(const Engine::Json& fields) override;
    // Writes the localized "ui_loading" into txtLoading.
    void Awake() override;
    // The "loading" line: shown while the game data loads, hidden behind the menus.
    void ShowLoading(bool bShow);

    Engine::UiText* txtLoading = nullptr; // null means the template has none

private:
    std::string mLoadingPath;
};

} // namespace Frostrun
