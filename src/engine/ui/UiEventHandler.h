// What a UI component implements to hear pointer, selection and text events
// from the EventSystem. A component derives from it next to Component and
// names the events it wants in HandledUiEvents; the EventSystem sends each
// event to the nearest object (the one under the pointer, then up its parents)
// with a component wanting it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

enum class UiEvent : std::uint32_t {
    None = 0,
    Enter = 1 << 0,
    Exit = 1 << 1,
    Down = 1 << 2,
    Up = 1 << 3,
    Click = 1 << 4,
    BeginDrag = 1 << 5,
    Drag = 1 << 6,
    EndDrag = 1 << 7,
    Select = 1 << 8, // select, deselect, text input and keys while selected
};
constexpr UiEvent operator|(UiEvent a, UiEvent b) { return static_cast<UiEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
constexpr bool HasUiEvent(UiEvent set, UiEvent one) { return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(one)) != 0; }

// Editing keys for a selected input field.
enum class UiKey { Backspace, Delete, Left, Right, Home, End, Enter };

struct UiPointerEvent {
    std::int64_t pointerId = 0;
    Vec2 position;       // window pixels
    Vec2 pressPosition;  // where the pointer went down, window pixels
    Vec2 delta;          // since the previous event of this pointer, window pixels
};

class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;
    virtual UiEvent HandledUiEvents() const = 0;

    virtual void OnPointerEnter(const UiPointerEvent&) {}
    virtual void OnPointerExit(const UiPointerEvent&) {}
    virtual void OnPointerDown(const UiPointerEvent&) {}
    virtual void OnPointerUp(const UiPointerEvent&) {}
    virtual void OnPointerClick(const UiPointerEvent&) {}
    virtual void OnBeginDrag(const UiPointerEvent&) {}
    virtual void OnDrag(const UiPointerEvent&) {}
    virtual void OnEndDrag(const UiPointerEvent&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnTextInput(std::string_view utf8) { (void)utf8; }
    virtual void OnKey(UiKey key) { (void)key; }
};

} // namespace Engine
