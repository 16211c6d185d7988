#include "rider/StatusEffectType.h"

#include <array>
#include <utility>

namespace Frostrun {

std::optional<StatusEffectType> ParseStatusEffectType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, StatusEffectType>, 9> NAMES{{
        {"NONE", StatusEffectType::NONE},
        {"COINMAGNET", StatusEffectType::COINMAGNET},
        {"COINMULTIPLY", StatusEffectType::COINMULTIPLY},
        {"SLALOMMULTIPLY", StatusEffectType::SLALOMMULTIPLY},
        {"TRICKMULTIPLY", StatusEffectType::TRICKMULTIPLY},
        {"COINADD", StatusEffectType::COINADD},
        {"SLALOMADD", StatusEffectType::SLALOMADD},
        {"TRICKADD", StatusEffectType::TRICKADD},
        {"SHIELD", StatusEffectType::SHIELD},
    }};
    for (const auto& [text, value] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace Frostrun
