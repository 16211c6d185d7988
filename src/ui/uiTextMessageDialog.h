// A dialog with a title, a long message in an auto-scrolling text and one exit
// button that closes it (the main menu's update message).
#pragma once

#include <string_view>

#include "ui/uiDialog.h"

namespace Engine { class UiButton; }

namespace Frostrun {

class uiBehaviourAutoScroll;

class uiTextMessageDialog : public uiDialog {
public:
    // Fields: "btnExit", "txtFieldTitle", "txtFieldContent" (relative paths; the content carries a uiBehaviourAutoScroll).
    uiTextMessageDialog();

    // Shows the dialog with the texts in lower case, the exit button labelled
    // acceptStr and bound (alone) to closing it, and auto-scroll on or off.
    void SetupDialog(std::string_view titleStr, std::string_view messageStr, std::string_view acceptStr,
                     bool bAutoScroll);
    // Starts the content's scrolling over from the top.
    void ResetScroll();
    // Exit label "ui_ok", title "ui_update_message".
    void RefreshLocalizedFields() override;
    // Show(bool) comes from uiDialog; the exit button is not covered by enableInteractables.

    Engine::UiButton* btnExit = nullptr;        // null means the template has none

private:
    uiBehaviourAutoScroll* ContentScroll() const; // null when the content has none
};

} // namespace Frostrun
