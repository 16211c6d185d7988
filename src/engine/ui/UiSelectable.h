// Base of the widgets a player presses (button, toggle, slider, input field):
// the interactable flag and the colour states normal / highlighted / pressed /
// disabled, applied as a tint to the target graphic (the object's own graphic
// unless a "targetGraphic" path names another). The keyboard and pad focus shows
// as highlighted. Template fields beside the colours: "navigation" ("none" keeps
// the focus away, e.g. the run's HUD), "defaultFocus" (true: the focus starts
// here on its screen) and "accessibleName" (a localization key naming an icon
// widget for automation and assistive reading).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UiEventHandler.h"

namespace Engine {

class UiGraphic;

enum class UiSelectionState { Normal, Highlighted, Pressed, Disabled };

class UiSelectable : public Component, public UiEventHandler {
public:
    void ReadFields(const Json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    UiEvent HandledUiEvents() const override { return UiEvent::Enter | UiEvent::Exit | UiEvent::Down | UiEvent::Up; }
    void OnPointerEnter(const UiPointerEvent&) override;
    void OnPointerExit(const UiPointerEvent&) override;
    void OnPointerDown(const UiPointerEvent&) override;
    void OnPointerUp(const UiPointerEvent&) override;

    // ---- state ----
    bool IsInteractable() const { return mbInteractable; }
    void SetInteractable(bool bInteractable);
    // Interactable, and active and enabled in the scene.
    bool IsUsable() const { return mbInteractable && IsActiveAndEnabled(); }
    UiSelectionState State() const;
    // Keyboard / pad focus (the UiFocusNavigator sets it).
    bool IsFocused() const { return mbFocused; }
    void SetFocused(bool bFocused);
    bool IsNavigable() const { return mbNavigable; }
    void SetNavigable(bool bNavigable) { mbNavigable = bNavigable; }
    bool IsDefaultFocus() const { return mbDefaultFocus; }
    void SetDefaultFocus(bool bDefault) { mbDefaultFocus = bDefault; }
    // The localization key of the widget's name; empty: its label names it.
    const std::string& AccessibleNameKey() const { return mAccessibleNameKey; }
    void SetAccessibleNameKey(std::string key) { mAccessibleNameKey = std::move(key); }

    // ---- colours ----
    struct Colors {
        Color normal = Color::White();
        Color highlighted = Color::FromBytes(245, 245, 245);
        Color pressed = Color::FromBytes(200, 200, 200);
        Color disabled = Color::FromBytes(200, 200, 200, 128);
    };
    const Colors& StateColors() const { return mColors; }
    void SetStateColors(const Colors& colors);
    UiGraphic* TargetGraphic() const { return mTarget; }
    void SetTargetGraphic(UiGraphic* graphic);

protected:
    void ApplyState();

private:
    Colors mColors;
    std::string mAccessibleNameKey;
    std::string mTargetPath;      // "targetGraphic" from the template; empty means this object
    UiGraphic* mTarget = nullptr; // on this object or below it; null means no tint
    int mPointersInside = 0;
    int mPointersDown = 0;
    bool mbInteractable = true;
    bool mbFocused = false;
    bool mbNavigable = true;
    bool mbDefaultFocus = false;
};

} // namespace Engine
