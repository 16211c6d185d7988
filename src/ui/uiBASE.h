// uiBASE: the base of every screen and of a few widgets. The application
// controller shows and hides screens through UISetActive, which runs the
// screen's InitUI/RefreshLocalizedFields or ShutUIDown; screens override those
// hooks. Also the class-level label and icon writers every screen uses, and
// the pooled-dialog pattern (take from the pool, stretch over the canvas,
// give back on shut-down).
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Engine { class UiButton; class UiImage; }

namespace Frostrun {

class uiBASE : public Engine::Component {
public:
    // Pop-up text looks of the HUD.
    enum class TextStyle { Simple = 0, PopupNormal = 1, PopupBad = 2, PopupGreat = 3, PopupPerfect = 4 };

    // The pool folder and template names of the shared dialogs.
    static constexpr const char* UI_RESOURCE_FOLDER = "_ui";
    static constexpr const char* MODAL_DIALOG_TEMPLATE = "ModalDialog";
    static constexpr const char* ICON_BUTTON_DIALOG_TEMPLATE = "IconButtonDialog";
    static constexpr const char* TEXT_DIALOG_TEMPLATE = "TextDialog";
    // The object that parents dialogs when a screen sits under no canvas.
    static constexpr const char* UI_CANVAS_NAME = "UICanvas";

    // ---- life cycle ----
    // Activates or deactivates the screen's object, then InitUI(true) and
    // RefreshLocalizedFields() when showing, ShutUIDown(false) when hiding.
    void UISetActive(bool bSetActive);
    void Enable() { enableInteractables(true); }
    void Disable() { enableInteractables(false); }

    // ---- hooks, in this order; all do nothing here ----
    virtual void enableInteractables(bool enable) { (void)enable; }
    virtual void InitUI(bool bSetActive) { (void)bSetActive; }
    virtual void ShutUIDown(bool bSetActive) { (void)bSetActive; }
    virtual void RefreshLocalizedFields() {}

    // ---- labels and icons ----
    // Writes label into the button's text: with two or more texts below it the
    // first two are alternatives (the second for labels with the currency sign).
    // A button with no text is warned about and left alone.
    static void setButtonLabel(Engine::UiButton* button, std::string_view label);
    // The label when it is not empty; with a uiIconLabelButton on the button, the
    // icon-only panel for an empty label (else the icon-and-label one) and the icon
    // loaded into that panel's image.
    static void setButtonIconLabel(Engine::UiButton* button, std::string_view iconPath, std::string_view label);
    // iconPath is "<pool folder>/<template>": the sprite of that template's image
    // is copied into image (the copy goes straight back to the pool).
    static void setIconFromResourcePath(Engine::UiImage* image, std::string_view iconPath);

    // ---- pooled dialogs ----
    // The canvas that parents this screen's dialogs: the outermost canvas above the
    // screen, else the scene's "UICanvas"; null when there is neither.
    Engine::GameObject* MainCanvas() const;
    // The dialog object held in `held`, or a new one from the pool's "_ui" folder under
    // the main canvas (stored in `held`); stretched over its parent. Null when the pool
    // has none to give.
    Engine::GameObject* TakePooledDialog(Engine::GameObjectId& held, std::string_view templateName);
    template <class T>
    T* TakePooledDialog(Engine::GameObjectId& held, std::string_view templateName) {
        Engine::GameObject* dialog = TakePooledDialog(held, templateName);
        return dialog ? dialog->GetComponent<T>() : nullptr;
    }
    // Gives the held dialog back to the pool and forgets it (screens call this on shut-down).
    void ReturnPooledDialog(Engine::GameObjectId& held);

    bool AcceptInput = true;
};

} // namespace Frostrun
