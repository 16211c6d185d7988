/*
 * Turns one JSON entry into a state and its colour, taking the state as a name or a number and
 * giving nothing when it fits neither.
 */
#include "ui/TextStateColor.h"

#include "engine/core/EnumNames.h"
#include "engine/ui/UiFields.h"

namespace Frostrun {

namespace {
// Listed in the order of the enum's values. A new state needs its name here and a higher bound in
// FromJson.
constexpr auto STATE_NAMES = Engine::MakeEnumNames<TextStateColor::StateColor, 4>("Original Selected Disabled Warning");
} // namespace

std::optional<TextStateColor::StateColor> TextStateColor::ParseState(std::string_view name) {
    return STATE_NAMES.Parse(name);
}

std::optional<TextStateColor> TextStateColor::FromJson(const Engine::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const Engine::Json* state = Engine::JsonReader::Member(entry, "state");
    if (!state) return std::nullopt;
    TextStateColor out;
    if (state->is_string()) {
        std::optional<StateColor> parsed = ParseState(state->get<std::string>());
        if (!parsed) return std::nullopt;
        out.state = *parsed;
    } else if (state->is_number()) {
        // The cast cuts toward zero: 2.9 becomes 2, Disabled, while 4 is rejected below.
        const int n = static_cast<int>(state->get<float>());
        if (n < 0 || n > 3) return std::nullopt;
        out.state = static_cast<StateColor>(n);
    } else {
        return std::nullopt;
    }
    out.color = Engine::UiFields::GetColor(entry, "color", out.color);
    return out;
}

} // namespace Frostrun
