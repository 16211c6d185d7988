#include "rider/TrickDirection.h"

namespace Frostrun {

std::optional<TrickDirection> ParseTrickDirection(std::string_view name) {
    if (name == "LEFT") return TrickDirection::LEFT;
    if (name == "RIGHT") return TrickDirection::RIGHT;
    if (name == "UP") return TrickDirection::UP;
    if (name == "DOWN") return TrickDirection::DOWN;
    if (name == "NONE") return TrickDirection::NONE;
    return std::nullopt;
}

} // namespace Frostrun
