// The older identifier of playable characters: saved games of earlier versions
// store unlocked characters by these values, and the character manifest gives
// each character one ("avatarenum"). The rider's character-model component
// knows it as its Character enumeration. Read by the catalogue and the unlocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Frostrun {

enum class AvatarCharacter : std::int32_t {
    NONE = 0,
    RAROV_SKI = 1,
    FLIP_SKI = 2,
    VIRIRA_SKI = 3,
    NUBBIN_SKI = 4,
    NUBBIN_SLED = 5,
    RAROV = 6,
    FLIP = 7,
    NUBBIN = 8,
    VIRIRA = 9,
    RAROV_EASTER = 10,
    FLIP_LUCKY = 11,
    DONUT_CHOCOLATE = 12,
    PANDA_SNOWBOARD = 13,
    PANDA_SKI = 14,
    LOCKED = 15,
    END_CHARACTER_LIST = 16,
};

// The value's name as the manifest spells it ("RAROV_SKI"); "" for a value outside the list.
std::string_view EnumName(AvatarCharacter character);
// Exactly one of those names (case-sensitive); anything else is empty.
std::optional<AvatarCharacter> ParseAvatarCharacter(std::string_view name);

} // namespace Frostrun
