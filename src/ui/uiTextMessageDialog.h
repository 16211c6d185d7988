// A dialog with a title, a long message in an auto-scrolling text and one exit
// button that closes it (the main menu's update message).
#pragma once

#include <string>
#include <string_view>

#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class uiBehaviourAutoScroll;

class uiTextMessageDialog : public uiBASE {
public:
    // Fields: "btnExit", "txtFieldTitle", "txtFieldContent" (relative paths; the content carries a uiBehaviourAutoScroll).
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // Shows the dialog with the texts in lower case, the exit button labelled
    // acceptStr and bound (alone) to closing it, and auto-scroll on or off.
    void SetupDialog(std::string_view titleStr, std::string_view messageStr, std::string_view acceptStr,
                     bool bAutoScroll);
    // Starts the content's scrolling over from the top.
    void ResetScroll();
    // Exit label "ui_ok", title "ui_update_message".
    void RefreshLocalizedFields() override;
    void Show(bool bShow);

    Engine::UiButton* btnExit = nullptr;        // null means the template has none
    Engine::UiText* txtFieldTitle = nullptr;
    Engine::UiText* txtFieldContent = nullptr;

private:
    void ResolveReferences();
    uiBehaviourAutoScroll* ContentScroll() const; // null when the content has none

    std::string mExitPath, mTitlePath, mContentPath;
    bool mbResolved = false;
};

} // namespace Frostrun
