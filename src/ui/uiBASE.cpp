/*
 * Switches a screen on or off and provides the label, icon and dialog helpers that screens share.
 * UISetActive drives the virtual hooks, so a screen overrides those and leaves the sequence alone.
 * The label and icon writers are static and keep no state between calls. The dialog helpers keep
 * their state in an id owned by the caller: TakePooledDialog fills it and ReturnPooledDialog
 * empties it, with MainCanvas supplying the parent for a new dialog.
 */
#include "ui/uiBASE.h"

#include <string>
#include <vector>

#include "content/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenServices.h"
#include "ui/uiIconLabelButton.h"

namespace Frostrun {

// The object's active state changes before any hook runs: InitUI works on an object already
// switched on, and ShutUIDown on one already switched off.
void uiBASE::UISetActive(bool bSetActive) {
    gameObject()->SetActive(bSetActive);
    if (bSetActive) {
        InitUI(true);
        // Every showing, so a screen always speaks the current language.
        RefreshLocalizedFields();
    } else {
        ShutUIDown(false);
    }
}

// ---- labels and icons ----

void uiBASE::setButtonLabel(Engine::UiButton* button, std::string_view label) {
    std::vector<Engine::UiText*> texts;
    // Inactive texts are searched too, because an earlier call may have switched off the very text
    // this label needs. A null button leaves the list empty and ends in the warning below.
    if (button) button->gameObject()->GetComponentsInChildren<Engine::UiText>(texts, true);
    if (texts.empty()) {
        Engine::Log::Warning("Warning: Set active state for button (" +
                             (button ? button->gameObject()->Name() : std::string()) +
                             ") before attempting to set text.");
        return;
    }
    if (texts.size() == 1) {
        texts[0]->gameObject()->SetActive(true);
        texts[0]->SetText(label);
        return;
    }
    // The second text is the one styled for prices.
    const bool bCurrency = Tinmoth::Toolbox::LocalizationDatabase::HasCurrencySymbol(label);
    // Exactly one of the first two texts stays visible. If a button showed a price and now gets a
    // plain word, texts[0] comes back and texts[1] is switched off; a third text would be left
    // untouched.
    Engine::UiText* shown = bCurrency ? texts[1] : texts[0];
    Engine::UiText* hidden = bCurrency ? texts[0] : texts[1];
    hidden->gameObject()->SetActive(false);
    shown->gameObject()->SetActive(true);
    shown->SetText(label);
}

void uiBASE::setButtonIconLabel(Engine::UiButton* button, std::string_view iconPath, std::string_view label) {
    // An empty label leaves the old text in place and selects the icon-only panel further down.
    // The null check can follow because setButtonLabel handles a null button itself.
    if (!label.empty()) setButtonLabel(button, label);
    if (!button) return;
    uiIconLabelButton* iconLabel = button->gameObject()->GetComponent<uiIconLabelButton>();
    if (!iconLabel) return;
    const bool bIconOnly = label.empty();
    iconLabel->ShowIconOnly(bIconOnly);
    setIconFromResourcePath(bIconOnly ? iconLabel->iconOnly : iconLabel->iconForLabelBtn, iconPath);
}

void uiBASE::setIconFromResourcePath(Engine::UiImage* image, std::string_view iconPath) {
    if (!image || iconPath.empty()) {
        Engine::Log::Warning("Warning: Set active state for image (" +
                             (image ? image->gameObject()->Name() : std::string()) +
                             ") before attempting to set icon.");
        return;
    }
    ObjectPool* pool = ScreenServices::Pool();
    if (!pool) {
        Engine::Log::Warning("setIconFromResourcePath: no object pool for " + std::string(iconPath));
        return;
    }
    // The last slash splits the path: "a/b/Coin" gives folder "a/b" and name "Coin", while "Coin"
    // alone gives an empty folder and the whole path as the name.
    const std::size_t slash = iconPath.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : iconPath.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? iconPath : iconPath.substr(slash + 1);
    Engine::GameObject* source = pool->GetGameObject(folder, name, nullptr);
    if (!source) return; // the pool has logged why
    if (Engine::UiImage* sourceImage = source->GetComponentInChildren<Engine::UiImage>(true))
        image->SetSprite(sourceImage->Sprite());
    else
        Engine::Log::Warning("setIconFromResourcePath: no image on icon template " + std::string(iconPath));
    // Reached with or without an image on the template, so the borrowed object goes back either
    // way.
    pool->Recycle(source);
}

// ---- pooled dialogs ----

Engine::GameObject* uiBASE::MainCanvas() const {
    // The walk starts at the screen's own object and goes on to the root, each hit replacing the
    // last, so a nested canvas loses to the one above it.
    Engine::GameObject* outermost = nullptr;
    for (Engine::GameObject* o = gameObject(); o; o = o->Parent())
        if (o->GetComponent<Engine::Canvas>()) outermost = o;
    if (outermost) return outermost;
    return gameObject()->GetScene().Find(UI_CANVAS_NAME);
}

Engine::GameObject* uiBASE::TakePooledDialog(Engine::GameObjectId& held, std::string_view templateName) {
    // The id is resolved anew on each call instead of keeping a pointer, so a dialog destroyed in
    // the meantime is noticed and replaced.
    Engine::GameObject* dialog = gameObject()->GetScene().Resolve(held);
    if (dialog && dialog->IsDestroyed()) dialog = nullptr;
    if (!dialog) {
        // Cleared first, so a failed take leaves no stale id behind.
        held = {};
        ObjectPool* pool = ScreenServices::Pool();
        if (!pool) {
            Engine::Log::Warning("TakePooledDialog: no object pool for " + std::string(templateName));
            return nullptr;
        }
        dialog = pool->GetGameObject(UI_RESOURCE_FOLDER, templateName, MainCanvas());
        if (!dialog) return nullptr;
        held = dialog->Id();
    }
    // Applies to a reused dialog as well as a new one. Anchors at opposite corners with zero
    // offsets make the rectangle match its parent at whatever size that has.
    if (Engine::RectTransform* rect = dialog->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    return dialog;
}

void uiBASE::ReturnPooledDialog(Engine::GameObjectId& held) {
    Engine::GameObject* dialog = gameObject()->GetScene().Resolve(held);
    // Forgotten before the checks, so the id ends up empty even when the dialog is already gone or
    // there is no pool.
    held = {};
    if (!dialog || dialog->IsDestroyed()) return;
    if (ObjectPool* pool = ScreenServices::Pool()) pool->Recycle(dialog);
}

} // namespace Frostrun
