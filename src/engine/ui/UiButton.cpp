#include "engine/ui/UiButton.h"

#include <algorithm>

namespace Engine {

int UiButton::AddClickListener(ClickListener listener) {
    mListeners.push_back({.id = mNextId, .fn = std::move(listener)});
    return mNextId++;
}

void UiButton::RemoveClickListener(int id) {
    std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
}

void UiButton::RemoveAllClickListeners() { mListeners.clear(); }

bool UiButton::Click() {
    if (!IsUsable()) return false;
    // A copy: a listener may rewire the button (dialogs do); changes count from the next click.
    const std::vector<Entry> listeners = mListeners;
    for (const Entry& e : listeners) e.fn();
    return true;
}

} // namespace Engine
