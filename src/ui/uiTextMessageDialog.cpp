/*
 * Fills and shows a reusable message dialog whose exit button hides it, with each public entry
 * point resolving its references first and the scrolling left to a component on the content text.
 */
#include "ui/uiTextMessageDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenServices.h"
#include "ui/uiBehaviourAutoScroll.h"

namespace Frostrun {

uiTextMessageDialog::uiTextMessageDialog() { DeclareReference("btnExit", btnExit, false); }

uiBehaviourAutoScroll* uiTextMessageDialog::ContentScroll() const {
    return txtFieldContent ? txtFieldContent->GetComponent<uiBehaviourAutoScroll>() : nullptr;
}

void uiTextMessageDialog::SetupDialog(std::string_view titleStr, std::string_view messageStr,
                                      std::string_view acceptStr, bool bAutoScroll) {
    ResolveReferences();
    uiBehaviourAutoScroll* scroll = ContentScroll();
    // Checked before anything is shown or bound, so a template lacking either part gets only the
    // log entry.
    if (!scroll || !btnExit) {
        Engine::Log::Error("uiTextMessageDialog needs an auto-scrolling content text and an exit button");
        return;
    }
    // A reused dialog was hidden by its exit button.
    Show(true);
    scroll->ScrollActive = bAutoScroll;
    BindButton(btnExit, [this] { Show(false); });
    setButtonLabel(btnExit, acceptStr);
    WriteTexts(titleStr, messageStr, true);
}

void uiTextMessageDialog::ResetScroll() {
    ResolveReferences();
    if (uiBehaviourAutoScroll* scroll = ContentScroll()) scroll->Reset();
}

// The label and title come from fixed keys whatever SetupDialog was given, and the message is left
// alone.
void uiTextMessageDialog::RefreshLocalizedFields() {
    ResolveReferences();
    if (btnExit) setButtonLabel(btnExit, ScreenServices::GetLocString("ui_ok"));
    if (txtFieldTitle) txtFieldTitle->SetText(ScreenServices::GetLocString("ui_update_message"));
}

} // namespace Frostrun
