// A text that stays on screen without blocking input (the shared "please wait"
// style message the application controller shows and hides).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine { class UiText; }

namespace Frostrun {

class uiModlessMessage : public Engine::Component {
public:
    // Fields: "messageLocKey" (a localization key), "txtFieldContent" (relative path).
    void ReadFields(const Engine::Json& fields) override;
    // Writes the text once at creation.
    void Awake() override;

    // Content = the localized messageLocKey.
    void RefreshLocalizedFields();

    std::string messageLocKey;
    Engine::UiText* txtFieldContent = nullptr; // null means the template has none

private:
    std::string mContentPath;
};

} // namespace Frostrun
