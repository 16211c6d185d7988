// Spin directions of a trick and their bit flags in a trick sequence. Used by
// the trick list, the rider's spins and the trick sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace Frostrun {

enum class TrickDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, NONE = 4 };

inline constexpr auto TRICK_DIRECTION_NAMES = Engine::MakeEnumNames<TrickDirection, 5>("LEFT RIGHT UP DOWN NONE");

// A direction d is stored as the flag 1 << d.
enum class TrickFlag : std::uint32_t { TRICKFLAG_LEFT = 1, TRICKFLAG_RIGHT = 2, TRICKFLAG_UP = 4, TRICKFLAG_DOWN = 8 };

// Exactly "LEFT", "RIGHT", "UP", "DOWN" or "NONE"; nullopt for anything else.
inline std::optional<TrickDirection> ParseTrickDirection(std::string_view name) { return TRICK_DIRECTION_NAMES.Parse(name); }

} // namespace Frostrun
