// An invisible touch area over the character screen's 3D stage: reports a
// press, a release (the pointer went up or left the area) and where the
// pressing pointer is now, so the carousel can follow a swipe.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/UiEventHandler.h"

namespace Frostrun {

class widgetInteractableArea : public Engine::Component, public Engine::UiEventHandler {
public:
    // ---- life cycle ----
    void OnDisable() override; // a press in progress ends without its release

    // ---- events ----
    Engine::UiEvent HandledUiEvents() const override;
    void OnPointerDown(const Engine::UiPointerEvent& event) override;
    void OnPointerUp(const Engine::UiPointerEvent& event) override;
    void OnPointerExit(const Engine::UiPointerEvent& event) override;
    void OnBeginDrag(const Engine::UiPointerEvent& event) override;
    void OnDrag(const Engine::UiPointerEvent& event) override;

    // ---- state ----
    bool IsPressed() const { return mbPressed; }
    // Window pixels of the pressing pointer (its last known place once released).
    Engine::Vec2 PointerPosition() const { return mPointer; }

    std::function<void(Engine::Vec2)> onPress;   // empty: nobody listens
    std::function<void(Engine::Vec2)> onRelease; // empty: nobody listens

private:
    void Release(const Engine::UiPointerEvent& event);

    bool mbPressed = false;
    std::int64_t mPointerId = 0; // the pressing pointer, while mbPressed
    Engine::Vec2 mPointer;       // window pixels
};

} // namespace Frostrun
