/*
 * Fills a dialog with one or two buttons and turns a press into a DialogAnswer for the caller.
 * SetupDialogBox shows it, stores the callback and hands the rest to SetupTwoButton;
 * SetupOneButton is the other layout. Both bind their buttons to Answer and end in FillCommon,
 * which binds the close button and writes the texts. A press then runs through Answer and
 * FinishModal to HideAndAnswer, which receives callerModalCB.
 */
#include "ui/uiIconButtonDialog.h"

#include "engine/ui/UiButton.h"

namespace Frostrun {

uiIconButtonDialog::uiIconButtonDialog() {
    DeclareReference("btn0", btn0, true);
    DeclareReference("btn1", btn1, true);
    DeclareReference("closeBtn", closeBtn, false);
    DeclareReference("bodyIcon", bodyIcon);
}

// ---- showing ----

void uiIconButtonDialog::SetupDialogBox(std::string_view title, std::string_view msg,
                                        std::string_view dialogBodyIconPath, std::string_view iconPath0,
                                        std::string_view btnStr0, bool bEnable0, std::string_view iconPath1,
                                        std::string_view btnStr1, bool bEnable1, DialogCallback callback) {
    Show(true);
    // A callback left from an earlier use is replaced here without being called.
    callerModalCB = std::move(callback);
    SetupTwoButton(title, msg, dialogBodyIconPath, iconPath0, btnStr0, bEnable0, iconPath1, btnStr1, bEnable1);
}

void uiIconButtonDialog::SetupOneButton(std::string_view titleStr, std::string_view modalMessageStr,
                                        std::string_view dialogBodyIconPath, std::string_view iconPath0,
                                        std::string_view btnStr0, bool bEnable0) {
    // The pointers are tested right below, so the references are looked up first; a caller may
    // come here without SetupDialogBox.
    ResolveReferences();
    if (btn0) btn0->gameObject()->SetActive(true);
    SetupButton(btn0, iconPath0, btnStr0, [this] { Answer(DialogAnswer::BUTTON_0); });
    if (btn0) {
        // A pooled dialog may come back from a two-button use that disabled it.
        btn0->SetEnabled(true);
        btn0->SetInteractable(bEnable0);
    }
    if (btn1) {
        btn1->gameObject()->SetActive(false);
        // Hiding alone would leave the listener of an earlier two-button use in place, and that
        // one answers BUTTON_1.
        btn1->RemoveAllClickListeners();
    }
    FillCommon(titleStr, modalMessageStr, dialogBodyIconPath);
}

void uiIconButtonDialog::SetupTwoButton(std::string_view titleStr, std::string_view modalMessageStr,
                                        std::string_view dialogBodyIconPath, std::string_view iconPath0,
                                        std::string_view btnStr0, bool bEnable0, std::string_view iconPath1,
                                        std::string_view btnStr1, bool bEnable1) {
    ResolveReferences();
    if (btn0) btn0->gameObject()->SetActive(true);
    if (btn1) btn1->gameObject()->SetActive(true);
    SetupButton(btn0, iconPath0, btnStr0, [this] { Answer(DialogAnswer::BUTTON_0); });
    SetupButton(btn1, iconPath1, btnStr1, [this] { Answer(DialogAnswer::BUTTON_1); });
    if (btn0) {
        btn0->SetEnabled(bEnable0);
        btn0->SetInteractable(bEnable0);
    }
    if (btn1) {
        btn1->SetEnabled(bEnable1);
        btn1->SetInteractable(bEnable1);
    }
    FillCommon(titleStr, modalMessageStr, dialogBodyIconPath);
}

void uiIconButtonDialog::FillCommon(std::string_view titleStr, std::string_view modalMessageStr,
                                    std::string_view dialogBodyIconPath) {
    // Both layouts come through here, so closing reports BUTTON_CLOSE whether one button or two
    // are showing.
    BindButton(closeBtn, [this] { Answer(DialogAnswer::BUTTON_CLOSE); });
    setIconFromResourcePath(bodyIcon, dialogBodyIconPath);
    // Unlike the OK dialog, these texts keep the case they were given.
    WriteTexts(titleStr, modalMessageStr, false);
}

void uiIconButtonDialog::SetupButton(Engine::UiButton* btn, std::string_view iconPath, std::string_view label,
                                     ButtonCallback callback) {
    BindButton(btn, std::move(callback));
    setButtonIconLabel(btn, iconPath, label);
}

// ---- answering ----

void uiIconButtonDialog::Answer(DialogAnswer answer) {
    if (callerModalCB) FinishModal(answer);
}

// Answer goes through this virtual method, so an override also sees the button presses. A direct
// call skips Answer's test for an empty callback.
void uiIconButtonDialog::FinishModal(DialogAnswer selection) { HideAndAnswer(callerModalCB, selection); }

} // namespace Frostrun
