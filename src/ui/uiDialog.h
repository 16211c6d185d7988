// uiDialog: what the pooled dialogs (uiModalDialog, uiIconButtonDialog,
// uiTextMessageDialog) share: a title and a content text, buttons and images
// found once by relative path, buttons rebound on every setup, showing and
// hiding, and handing the player's answer to the caller's callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiImage; class UiText; }

namespace Frostrun {

class uiDialog : public uiBASE {
public:
    // Fields: "txtFieldTitle", "txtFieldContent" and those the derived dialog
    // declares (relative paths).
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // Activates or deactivates the dialog's object.
    virtual void Show(bool bShow);
    // The buttons declared as answering (see DeclareReference).
    void enableInteractables(bool enable) override;

    Engine::UiText* txtFieldTitle = nullptr;   // null means the template has none
    Engine::UiText* txtFieldContent = nullptr;

protected:
    uiDialog();

    // ---- references (declared in a derived dialog's constructor) ----
    // `field` names the template field with the path; `slot` is the member it fills.
    // An answering button is one that enableInteractables covers.
    void DeclareReference(const char* field, Engine::UiButton*& slot, bool bAnswering);
    void DeclareReference(const char* field, Engine::UiImage*& slot);
    // Finds every declared reference the first time only; a member set beforehand is kept.
    void ResolveReferences();

    // ---- setting up ----
    // Drops whatever the last user of this pooled dialog bound, then binds callback.
    static void BindButton(Engine::UiButton* button, std::function<void()> callback);
    // Title and content as given, or in lower case (localization formatting).
    void WriteTexts(std::string_view titleStr, std::string_view contentStr, bool bLowerCase);

    // ---- answering ----
    // Hides the dialog, then calls callback (when set) with selection. Calls a copy:
    // the callback may set the dialog up again, and replace the held one, while it runs.
    template <class Callback, class Answer>
    void HideAndAnswer(const Callback& callback, Answer selection) {
        Callback held = callback;
        Show(false);
        if (held) held(selection);
    }

private:
    struct Reference {
        const char* field;  // the template field with the path
        std::string path;   // empty: none in the template
        std::variant<Engine::UiButton**, Engine::UiImage**, Engine::UiText**> slot; // a member of this dialog
        bool bAnswering = false;
    };

    std::vector<Reference> mReferences;
    bool mbResolved = false;
};

} // namespace Frostrun
