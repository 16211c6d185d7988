// The point ladders: spin, log hop and slalom scoring, and the gift timer's
// waits and payouts. Keys of PointScale.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace Frostrun {

enum class ScoreLadder {
    LADDER_NONE = 0,
    LADDER_SPIN = 1,
    LADDER_LOGHOP = 2,
    LADDER_SLALOM = 3,
    GIFT_TIME = 4,
    GIFT_COIN_AMT = 5,
    GIFT_ADVERT_COIN_AMT = 6,
};

inline constexpr auto SCORE_LADDER_NAMES = Engine::MakeEnumNames<ScoreLadder, 7>(
    "LADDER_NONE LADDER_SPIN LADDER_LOGHOP LADDER_SLALOM GIFT_TIME GIFT_COIN_AMT GIFT_ADVERT_COIN_AMT");

// Exact (case-sensitive) name -> value; the ladder file upper-cases its text first.
inline std::optional<ScoreLadder> ParseScoreLadder(std::string_view name) { return SCORE_LADDER_NAMES.Parse(name); }

} // namespace Frostrun
