// One entry of a text's colour table: the colour the text takes in a state.
// textFieldSetColor holds a table of them.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/resources/Json.h"

namespace Frostrun {

struct TextStateColor {
    enum class StateColor { Original = 0, Selected = 1, Disabled = 2, Warning = 3 };

    // {"state": "Selected" or 1, "color": [r, g, b, a]}; a missing colour is the default
    // blue; an unknown state gives no entry.
    static std::optional<TextStateColor> FromJson(const Engine::Json& entry);
    // "Original", "Selected", "Disabled", "Warning".
    static std::optional<StateColor> ParseState(std::string_view name);

    StateColor state = StateColor::Original;
    Engine::Color color{0, 0, 1, 1};
};

} // namespace Frostrun
