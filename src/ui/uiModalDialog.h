// The one OK or OK/Cancel dialog: a title, a message and one or two buttons.
// Screens take it from the pool ("_ui/ModalDialog"), set it up with a callback
// and get the player's answer; the dialog hides itself as it answers.
#pragma once

#include <functional>
#include <string_view>

#include "ui/uiDialog.h"

namespace Engine { class UiButton; }

namespace Frostrun {

class uiModalDialog : public uiDialog {
public:
    enum class ModalAnswer { ACCEPT = 0, CANCEL = 1 };
    using ModalCallback = std::function<void(ModalAnswer)>;

    // Fields: "btnCancel", "btnAccept", "txtFieldTitle", "txtFieldContent" (relative paths).
    uiModalDialog();

    // ---- showing (Show comes from uiDialog) ----
    // One button labelled with the localized "ui_ok".
    void SetupOKDialogBox(std::string_view title, std::string_view msg, ModalCallback callback);
    // Accept "ui_ok" and cancel "ui_cancel", both localized.
    void SetupOkCancelDialogBox(std::string_view title, std::string_view msg, ModalCallback callback);
    // Two buttons with labels already localized.
    void SetupDialogBox(std::string_view title, std::string_view msg, std::string_view acceptStr,
                        std::string_view cancelStr, ModalCallback callback);
    // Fill the dialog and bind the buttons; the callback stays as it was.
    void SetupOneButton(std::string_view titleStr, std::string_view modalMessageStr, std::string_view acceptStr);
    void SetupTwoButton(std::string_view titleStr, std::string_view modalMessageStr, std::string_view acceptStr,
                        std::string_view cancelStr);

    // ---- answering (enableInteractables covers both buttons) ----
    // Hides the dialog, then calls the callback (when there is one) with selection.
    void FinishModal(ModalAnswer selection);

    Engine::UiButton* btnCancel = nullptr;     // null means the template has none
    Engine::UiButton* btnAccept = nullptr;
    ModalCallback callerModalCB;               // empty until a Setup...DialogBox sets it

private:
    void BindButtons();
    // A press with no callback set does nothing.
    void Answer(ModalAnswer answer);
};

} // namespace Frostrun
