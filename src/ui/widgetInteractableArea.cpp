/*
 * Follows a single pointer from press to release. Down stores the pointer's id, and events from
 * other pointers are ignored until the press ends. Up and exit share Release, so whichever comes
 * first reports and the other finds nothing pressed.
 */
#include "ui/widgetInteractableArea.h"

namespace Frostrun {

using Engine::UiEvent;

UiEvent widgetInteractableArea::HandledUiEvents() const {
    return UiEvent::Down | UiEvent::Up | UiEvent::Exit | UiEvent::BeginDrag | UiEvent::Drag;
}

void widgetInteractableArea::OnDisable() { mbPressed = false; }

void widgetInteractableArea::OnPointerDown(const Engine::UiPointerEvent& event) {
    if (mbPressed) return; // a second finger does not restart the swipe
    mbPressed = true;
    mPointerId = event.pointerId;
    mPointer = event.position;
    if (onPress) onPress(mPointer);
}

void widgetInteractableArea::OnPointerUp(const Engine::UiPointerEvent& event) { Release(event); }
void widgetInteractableArea::OnPointerExit(const Engine::UiPointerEvent& event) { Release(event); }

// The drag's first position counts like any later one.
void widgetInteractableArea::OnBeginDrag(const Engine::UiPointerEvent& event) { OnDrag(event); }

void widgetInteractableArea::OnDrag(const Engine::UiPointerEvent& event) {
    if (mbPressed && event.pointerId == mPointerId) mPointer = event.position;
}

void widgetInteractableArea::Release(const Engine::UiPointerEvent& event) {
    if (!mbPressed || event.pointerId != mPointerId) return;
    // Cleared before the callback, so a listener already sees IsPressed() as false.
    mbPressed = false;
    mPointer = event.position;
    if (onRelease) onRelease(mPointer);
}

} // namespace Frostrun
