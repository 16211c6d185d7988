// The language list: one toggle per language in a toggle group. Choosing one
// switches the texts at once (this list relabels itself), keeps the language's
// name in the preferences, and accept sends ExitCommand (Back to the main
// menu's options, Done back into the pause menu's; the controller sets it).
#pragma once

#include <functional>
#include <vector>

#include "toolbox/AppState.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/BackKeyHook.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; class UiToggle; class UiToggleGroup; }

namespace Frostrun {

// One language's row: its toggle and its name (written in that language in the template).
class uiWidgetLanguageOption : public Engine::Component {
public:
    // Fields: "OptionToggle", "TextField" (relative paths), "Language" (a name such as "French").
    uiWidgetLanguageOption();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override { Resolve(); }
    // Finds the toggle and listens to it, once (the list calls it before the rows wake).
    void Resolve();

    Engine::UiToggle* OptionToggle = nullptr;
    Tinmoth::Toolbox::LocalizationDatabase::Languages Language = Tinmoth::Toolbox::LocalizationDatabase::Languages::English;
    Engine::UiText* TextField = nullptr;
    std::function<void(uiWidgetLanguageOption&)> onToggleSelect = {}; // raised when the toggle turns on

private:
    ScreenReferences mRefs;
    bool mbBound = false;
};

class uiLanguageOptions : public uiBASE {
public:
    // Fields (relative paths): "ButtonAccept", "LanguageToggleGroup", "TextFieldTitle",
    // "ToggleArray" (an array of the rows).
    uiLanguageOptions();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void OnEnable() override; // the back key sends ExitCommand, as accept does
    void OnDisable() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override; // the current language's toggle on, without events
    void RefreshLocalizedFields() override;

    // Makes language current, keeps its name and relabels this list.
    void SelectLanguage(Tinmoth::Toolbox::LocalizationDatabase::Languages language);

    Engine::UiButton* ButtonAccept = nullptr;
    Engine::UiToggleGroup* LanguageToggleGroup = nullptr;
    Engine::UiText* TextFieldTitle = nullptr;
    std::vector<uiWidgetLanguageOption*> ToggleArray;
    AppCommand ExitCommand = AppCommand::Back;

private:
    ScreenReferences mRefs;
    BackKeyHook mBackKey;
};

} // namespace Frostrun
