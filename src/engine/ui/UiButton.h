// A pressable widget: click listeners run when a pointer goes down and up on it
// while it is interactable. Click() presses it from code (script steps, keys).
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/UiSelectable.h"

namespace Engine {

class UiButton : public UiSelectable {
public:
    using ClickListener = std::function<void()>;

    UiEvent HandledUiEvents() const override { return UiSelectable::HandledUiEvents() | UiEvent::Click; }
    void OnPointerClick(const UiPointerEvent&) override { Click(); }

    // Returns an id for RemoveClickListener; listeners run in the order added.
    int AddClickListener(ClickListener listener);
    void RemoveClickListener(int id);
    void RemoveAllClickListeners();
    // Runs the listeners when usable; false (nothing run) otherwise.
    bool Click();

private:
    struct Entry {
        int id;
        ClickListener fn;
    };
    std::vector<Entry> mListeners;
    int mNextId = 1;
};

} // namespace Engine
