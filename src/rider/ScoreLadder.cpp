#include "rider/ScoreLadder.h"

#include <array>
#include <utility>

namespace Frostrun {

std::optional<ScoreLadder> ParseScoreLadder(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ScoreLadder>, 7> NAMES{{
        {"LADDER_NONE", ScoreLadder::LADDER_NONE},
        {"LADDER_SPIN", ScoreLadder::LADDER_SPIN},
        {"LADDER_LOGHOP", ScoreLadder::LADDER_LOGHOP},
        {"LADDER_SLALOM", ScoreLadder::LADDER_SLALOM},
        {"GIFT_TIME", ScoreLadder::GIFT_TIME},
        {"GIFT_COIN_AMT", ScoreLadder::GIFT_COIN_AMT},
        {"GIFT_ADVERT_COIN_AMT", ScoreLadder::GIFT_ADVERT_COIN_AMT},
    }};
    for (const auto& [text, value] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace Frostrun
