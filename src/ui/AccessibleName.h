// The name a widget goes by for automation and assistive reading: the localized
// text of its "accessibleName" key (icon buttons), else the label a player reads
// on it. Names are compared without case and surrounding blanks.
#pragma once

#include <string>
#include <string_view>

namespace Engine { class GameObject; class UiSelectable; class UiText; }

namespace Frostrun {

class AccessibleName {
public:
    // Empty when the widget has neither a key nor a visible label.
    static std::string Of(const Engine::UiSelectable& widget);
    // The text shown on an object: its own active text, else the first active, non-empty one below it.
    static const Engine::UiText* LabelOf(const Engine::GameObject& object);
    // Equal once blanks at either end are cut and both are lower-cased (UTF-8, the game's languages).
    static bool Matches(std::string_view a, std::string_view b);
};

} // namespace Frostrun
