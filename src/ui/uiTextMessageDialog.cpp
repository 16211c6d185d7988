#include "ui/uiTextMessageDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/SceneReference.h"
#include "ui/ScreenServices.h"
#include "ui/uiBehaviourAutoScroll.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

void uiTextMessageDialog::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mExitPath = JsonReader::GetString(fields, "btnExit");
    mTitlePath = JsonReader::GetString(fields, "txtFieldTitle");
    mContentPath = JsonReader::GetString(fields, "txtFieldContent");
}

void uiTextMessageDialog::Awake() { ResolveReferences(); }

void uiTextMessageDialog::ResolveReferences() {
    if (mbResolved) return;
    mbResolved = true;
    if (!btnExit) btnExit = SceneReference::Find<Engine::UiButton>(*this, mExitPath);
    if (!txtFieldTitle) txtFieldTitle = SceneReference::Find<Engine::UiText>(*this, mTitlePath);
    if (!txtFieldContent) txtFieldContent = SceneReference::Find<Engine::UiText>(*this, mContentPath);
}

uiBehaviourAutoScroll* uiTextMessageDialog::ContentScroll() const {
    return txtFieldContent ? txtFieldContent->GetComponent<uiBehaviourAutoScroll>() : nullptr;
}

void uiTextMessageDialog::SetupDialog(std::string_view titleStr, std::string_view messageStr,
                                      std::string_view acceptStr, bool bAutoScroll) {
    ResolveReferences();
    uiBehaviourAutoScroll* scroll = ContentScroll();
    if (!scroll || !btnExit) {
        Engine::Log::Error("uiTextMessageDialog needs an auto-scrolling content text and an exit button");
        return;
    }
    // A reused dialog was hidden by its exit button.
    Show(true);
    scroll->ScrollActive = bAutoScroll;
    btnExit->RemoveAllClickListeners();
    btnExit->AddClickListener([this] { Show(false); });
    setButtonLabel(btnExit, acceptStr);
    using F = LocalizationDatabase::Formatting;
    if (txtFieldTitle) txtFieldTitle->SetText(LocalizationDatabase::FormatString(titleStr, F::LOWERCASE));
    txtFieldContent->SetText(LocalizationDatabase::FormatString(messageStr, F::LOWERCASE));
}

void uiTextMessageDialog::ResetScroll() {
    ResolveReferences();
    if (uiBehaviourAutoScroll* scroll = ContentScroll()) scroll->Reset();
}

void uiTextMessageDialog::RefreshLocalizedFields() {
    ResolveReferences();
    if (btnExit) setButtonLabel(btnExit, ScreenServices::GetLocString("ui_ok"));
    if (txtFieldTitle) txtFieldTitle->SetText(ScreenServices::GetLocString("ui_update_message"));
}

void uiTextMessageDialog::Show(bool bShow) { gameObject()->SetActive(bShow); }

} // namespace Frostrun
