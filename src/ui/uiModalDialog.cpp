#include "ui/uiModalDialog.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/SceneReference.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

void uiModalDialog::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mCancelPath = JsonReader::GetString(fields, "btnCancel");
    mAcceptPath = JsonReader::GetString(fields, "btnAccept");
    mTitlePath = JsonReader::GetString(fields, "txtFieldTitle");
    mContentPath = JsonReader::GetString(fields, "txtFieldContent");
}

void uiModalDialog::Awake() { ResolveReferences(); }

void uiModalDialog::ResolveReferences() {
    if (mbResolved) return;
    mbResolved = true;
    if (!btnCancel) btnCancel = SceneReference::Find<Engine::UiButton>(*this, mCancelPath);
    if (!btnAccept) btnAccept = SceneReference::Find<Engine::UiButton>(*this, mAcceptPath);
    if (!txtFieldTitle) txtFieldTitle = SceneReference::Find<Engine::UiText>(*this, mTitlePath);
    if (!txtFieldContent) txtFieldContent = SceneReference::Find<Engine::UiText>(*this, mContentPath);
}

// ---- showing ----

void uiModalDialog::SetupOKDialogBox(std::string_view title, std::string_view msg, ModalCallback callback) {
    Show(true);
    callerModalCB = std::move(callback);
    SetupOneButton(title, msg, ScreenServices::GetLocString("ui_ok"));
}

void uiModalDialog::SetupOkCancelDialogBox(std::string_view title, std::string_view msg, ModalCallback callback) {
    Show(true);
    callerModalCB = std::move(callback);
    SetupTwoButton(title, msg, ScreenServices::GetLocString("ui_ok"), ScreenServices::GetLocString("ui_cancel"));
}

void uiModalDialog::SetupDialogBox(std::string_view title, std::string_view msg, std::string_view acceptStr,
                                   std::string_view cancelStr, ModalCallback callback) {
    Show(true);
    callerModalCB = std::move(callback);
    SetupTwoButton(title, msg, acceptStr, cancelStr);
}

void uiModalDialog::SetupOneButton(std::string_view titleStr, std::string_view modalMessageStr,
                                   std::string_view acceptStr) {
    ResolveReferences();
    if (btnAccept) btnAccept->gameObject()->SetActive(true);
    if (btnCancel) btnCancel->gameObject()->SetActive(false);
    BindButtons();
    setButtonLabel(btnAccept, acceptStr);
    WriteTexts(titleStr, modalMessageStr);
}

void uiModalDialog::SetupTwoButton(std::string_view titleStr, std::string_view modalMessageStr,
                                   std::string_view acceptStr, std::string_view cancelStr) {
    ResolveReferences();
    if (btnAccept) btnAccept->gameObject()->SetActive(true);
    if (btnCancel) btnCancel->gameObject()->SetActive(true);
    BindButtons();
    setButtonLabel(btnAccept, acceptStr);
    setButtonLabel(btnCancel, cancelStr);
    WriteTexts(titleStr, modalMessageStr);
}

void uiModalDialog::BindButtons() {
    // A pooled dialog keeps its buttons: drop whatever the last user bound.
    if (btnAccept) {
        btnAccept->RemoveAllClickListeners();
        btnAccept->AddClickListener([this] { Answer(ModalAnswer::ACCEPT); });
    }
    if (btnCancel) {
        btnCancel->RemoveAllClickListeners();
        btnCancel->AddClickListener([this] { Answer(ModalAnswer::CANCEL); });
    }
}

void uiModalDialog::WriteTexts(std::string_view titleStr, std::string_view modalMessageStr) {
    using F = LocalizationDatabase::Formatting;
    if (txtFieldTitle) txtFieldTitle->SetText(LocalizationDatabase::FormatString(titleStr, F::LOWERCASE));
    if (txtFieldContent) txtFieldContent->SetText(LocalizationDatabase::FormatString(modalMessageStr, F::LOWERCASE));
}

void uiModalDialog::Show(bool bShow) { gameObject()->SetActive(bShow); }

// ---- answering ----

void uiModalDialog::enableInteractables(bool enable) {
    ResolveReferences();
    if (btnAccept) btnAccept->SetInteractable(enable);
    if (btnCancel) btnCancel->SetInteractable(enable);
}

void uiModalDialog::Answer(ModalAnswer answer) {
    if (callerModalCB) FinishModal(answer);
}

void uiModalDialog::FinishModal(ModalAnswer selection) {
    // The callback may set the dialog up again (and replace callerModalCB) while it runs.
    ModalCallback callback = callerModalCB;
    Show(false);
    if (callback) callback(selection);
}

} // namespace Frostrun
