// One row of the pickup table: a template name and its chance of being drawn
// for a "PickupQuestionMark" cell.
#pragma once

#include <string>

namespace Frostrun {

struct PickupItem {
    std::string mName;    // template name; empty places nothing
    float mChance = 0.0f; // probability, 0..1
};

} // namespace Frostrun
