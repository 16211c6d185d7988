/*
 * Fills a dialog with one or two buttons and passes the player's press on to a stored callback.
 * The Setup...DialogBox methods show the dialog, store the callback and hand the texts to
 * SetupOneButton or SetupTwoButton, which resolve the references, switch the buttons on or off and
 * bind them. A press then runs through Answer and FinishModal to HideAndAnswer.
 */
#include "ui/uiModalDialog.h"

#include "engine/ui/UiButton.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

uiModalDialog::uiModalDialog() {
    DeclareReference("btnCancel", btnCancel, true);
    DeclareReference("btnAccept", btnAccept, true);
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
    // The button pointers start out null, so this comes before the null tests below, which would
    // otherwise skip the buttons in silence.
    ResolveReferences();
    if (btnAccept) btnAccept->gameObject()->SetActive(true);
    if (btnCancel) btnCancel->gameObject()->SetActive(false);
    BindButtons();
    setButtonLabel(btnAccept, acceptStr);
    WriteTexts(titleStr, modalMessageStr, true);
}

void uiModalDialog::SetupTwoButton(std::string_view titleStr, std::string_view modalMessageStr,
                                   std::string_view acceptStr, std::string_view cancelStr) {
    ResolveReferences();
    if (btnAccept) btnAccept->gameObject()->SetActive(true);
    // Switched on explicitly, because an earlier SetupOneButton on the same dialog leaves the
    // cancel button hidden.
    if (btnCancel) btnCancel->gameObject()->SetActive(true);
    BindButtons();
    setButtonLabel(btnAccept, acceptStr);
    setButtonLabel(btnCancel, cancelStr);
    WriteTexts(titleStr, modalMessageStr, true);
}

void uiModalDialog::BindButtons() {
    BindButton(btnAccept, [this] { Answer(ModalAnswer::ACCEPT); });
    BindButton(btnCancel, [this] { Answer(ModalAnswer::CANCEL); });
}

// ---- answering ----

void uiModalDialog::Answer(ModalAnswer answer) {
    // With an empty callback the press is dropped here and the dialog stays open; a direct call to
    // FinishModal has no such test.
    if (callerModalCB) FinishModal(answer);
}

void uiModalDialog::FinishModal(ModalAnswer selection) { HideAndAnswer(callerModalCB, selection); }

} // namespace Frostrun
