// A dialog with a title, a message, a body icon, two buttons that may show an
// icon and a label, and a close button. Screens take it from the pool and get
// the button the player pressed; the second-chance dialog derives from it.
#pragma once

#include <functional>
#include <string_view>

#include "ui/uiDialog.h"

namespace Engine { class UiButton; class UiImage; }

namespace Frostrun {

class uiIconButtonDialog : public uiDialog {
public:
    enum class DialogAnswer { BUTTON_0 = 0, BUTTON_1 = 1, BUTTON_CLOSE = 2 };
    using DialogCallback = std::function<void(DialogAnswer)>;
    using ButtonCallback = std::function<void()>;

    // Fields: "btn0", "btn1", "closeBtn", "bodyIcon", "txtFieldTitle", "txtFieldContent" (relative paths).
    uiIconButtonDialog();

    // ---- showing (these two and uiDialog's Show may be overridden) ----
    // Shows the dialog, keeps the callback and fills both buttons.
    virtual void SetupDialogBox(std::string_view title, std::string_view msg, std::string_view dialogBodyIconPath,
                                std::string_view iconPath0, std::string_view btnStr0, bool bEnable0,
                                std::string_view iconPath1, std::string_view btnStr1, bool bEnable1,
                                DialogCallback callback);
    // Hides the dialog, then calls the callback (when there is one) with selection.
    virtual void FinishModal(DialogAnswer selection);

    // Button 0 only (button 1 hidden and unbound); the callback stays as it was.
    void SetupOneButton(std::string_view titleStr, std::string_view modalMessageStr,
                        std::string_view dialogBodyIconPath, std::string_view iconPath0, std::string_view btnStr0,
                        bool bEnable0);
    // Both buttons, each enabled and interactable from its flag.
    void SetupTwoButton(std::string_view titleStr, std::string_view modalMessageStr,
                        std::string_view dialogBodyIconPath, std::string_view iconPath0, std::string_view btnStr0,
                        bool bEnable0, std::string_view iconPath1, std::string_view btnStr1, bool bEnable1);
    // Only callback on the button, then its icon and label (uiBASE::setButtonIconLabel).
    static void SetupButton(Engine::UiButton* btn, std::string_view iconPath, std::string_view label,
                            ButtonCallback callback);

    // enableInteractables (uiDialog's) covers buttons 0 and 1.

    Engine::UiButton* btn0 = nullptr;          // null means the template has none
    Engine::UiButton* btn1 = nullptr;
    Engine::UiButton* closeBtn = nullptr;
    Engine::UiImage* bodyIcon = nullptr;
    DialogCallback callerModalCB;              // empty until SetupDialogBox sets it

private:
    // A press with no callback set does nothing.
    void Answer(DialogAnswer answer);
    void FillCommon(std::string_view titleStr, std::string_view modalMessageStr, std::string_view dialogBodyIconPath);
};

} // namespace Frostrun
