/*
 * Lets the player choose a language from rows of toggles and applies the choice at once. Each row
 * turns its toggle's switch to on into onToggleSelect, which the list points at SelectLanguage;
 * that sets the current language, stores its name and rewrites the list's own texts. InitUI goes
 * the other way and marks the row of the current language.
 */
#include "ui/uiLanguageOptions.h"

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "platform/PreferenceStore.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

uiWidgetLanguageOption::uiWidgetLanguageOption() {
    mRefs.Declare("OptionToggle", OptionToggle);
    mRefs.Declare("TextField", TextField);
}

void uiWidgetLanguageOption::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    const std::string name = Engine::JsonReader::GetString(fields, "Language", "English");
    // A missing field reads as "English"; a name that cannot be parsed leaves Language at its
    // earlier value.
    if (auto language = Tinmoth::Toolbox::ParseLanguage(name)) Language = *language;
    else Engine::Log::Warning("Unknown language of a language option: " + name);
}

void uiWidgetLanguageOption::Resolve() {
    if (mbBound) return;
    // The list and the row's own Awake both call this. Without the flag the toggle would get two
    // listeners and report each choice twice.
    mbBound = true;
    mRefs.Resolve(*this);
    // The row is usually the toggle itself.
    if (!OptionToggle) OptionToggle = gameObject()->GetComponent<Engine::UiToggle>();
    if (OptionToggle)
        OptionToggle->AddValueListener([this](bool bOn) {
            // Going off is ignored, so a move from English to French selects French only. The
            // callback is read at the time of the event, which lets the list assign it after
            // Resolve.
            if (bOn && onToggleSelect) onToggleSelect(*this);
        });
}

uiLanguageOptions::uiLanguageOptions() {
    mRefs.Declare("ButtonAccept", ButtonAccept);
    mRefs.Declare("LanguageToggleGroup", LanguageToggleGroup);
    mRefs.Declare("TextFieldTitle", TextFieldTitle);
    mRefs.DeclareArray("ToggleArray", ToggleArray);
}

void uiLanguageOptions::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiLanguageOptions::Awake() {
    mRefs.Resolve(*this);
    // ExitCommand is read when the button is pressed, so it may still be changed after Awake.
    if (ButtonAccept) ButtonAccept->AddClickListener([this] { ScreenCommand::Send(ExitCommand); });
    for (uiWidgetLanguageOption* option : ToggleArray) {
        // The rows wake after the list: resolve them now so their toggles exist.
        option->Resolve();
        if (option->OptionToggle && LanguageToggleGroup) option->OptionToggle->SetGroup(LanguageToggleGroup);
        option->onToggleSelect = [this](uiWidgetLanguageOption& chosen) { SelectLanguage(chosen.Language); };
    }
}

void uiLanguageOptions::OnEnable() { mBackKey.Listen([this] { ScreenCommand::Send(ExitCommand); }); }

void uiLanguageOptions::OnDisable() { mBackKey.Stop(); }

void uiLanguageOptions::enableInteractables(bool enable) {
    if (ButtonAccept) ButtonAccept->SetInteractable(enable);
}

void uiLanguageOptions::InitUI(bool) {
    LocalizationDatabase* loc = ScreenServices::Localization();
    const LocalizationDatabase::Languages current = loc ? loc->CurrentLanguage : LocalizationDatabase::Languages::English;
    for (uiWidgetLanguageOption* option : ToggleArray) {
        // A matching row without a toggle is passed over too, and the warning below is reached
        // when no row can be marked.
        if (option->Language != current || !option->OptionToggle) continue;
        // Showing the current choice is not a choice: no event (the group turns the others off).
        option->OptionToggle->SetIsOn(true, false);
        return;
    }
    Engine::Log::Warning(std::string("Language Option not found- ") + Tinmoth::Toolbox::EnumName(current));
}

void uiLanguageOptions::RefreshLocalizedFields() {
    if (TextFieldTitle) TextFieldTitle->SetText(ScreenServices::GetLocString("ui_select_language"));
    if (ButtonAccept) setButtonLabel(ButtonAccept, ScreenServices::GetLocString("ui_ok"));
}

void uiLanguageOptions::SelectLanguage(LocalizationDatabase::Languages language) {
    // The language changes before RefreshLocalizedFields, which would otherwise fetch the old
    // texts. Without preferences the choice still applies, but is not stored.
    if (LocalizationDatabase* loc = ScreenServices::Localization()) loc->CurrentLanguage = language;
    if (Platform::PreferenceStore* prefs = MenuServices::Resolved().prefs) {
        prefs->SetString(PlayerPrefUtils::CURR_SELECTED_LANG, Tinmoth::Toolbox::EnumName(language));
        prefs->Save();
    }
    RefreshLocalizedFields();
}

} // namespace Frostrun
