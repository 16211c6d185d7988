// An on/off widget: a click flips it; its checkmark graphic (the "graphic"
// path) shows while it is on. In a UiToggleGroup only one is on at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiSelectable.h"

namespace Engine {

class UiGraphic;
class UiToggleGroup;

class UiToggle : public UiSelectable {
public:
    using ValueListener = std::function<void(bool bIsOn)>;

    void ReadFields(const Json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    UiEvent HandledUiEvents() const override { return UiSelectable::HandledUiEvents() | UiEvent::Click; }
    void OnPointerClick(const UiPointerEvent&) override;

    bool IsOn() const { return mbIsOn; }
    // Listeners run only on a change, and only with bNotify.
    void SetIsOn(bool bOn, bool bNotify = true);
    void AddValueListener(ValueListener listener) { mListeners.push_back(std::move(listener)); }

    UiToggleGroup* Group() const { return mGroup; }
    void SetGroup(UiToggleGroup* group); // null leaves the group
    UiGraphic* Checkmark() const { return mCheckmark; }
    void SetCheckmark(UiGraphic* graphic);

private:
    void ShowCheckmark();

    std::vector<ValueListener> mListeners;
    std::string mGroupPath;            // "group" from the template
    std::string mCheckmarkPath;        // "graphic" from the template
    UiToggleGroup* mGroup = nullptr;   // null means on its own; the group outlives membership
    UiGraphic* mCheckmark = nullptr;   // null means nothing to show
    bool mbIsOn = false;
};

} // namespace Engine
