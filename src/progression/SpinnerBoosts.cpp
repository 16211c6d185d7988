#include "progression/SpinnerBoosts.h"

namespace Frostrun {

void SpinnerBoosts::AddBoost(const BoostItem& boost) {
    for (BoostItem& held : mBoosts) {
        if (held.mType != boost.mType) continue;
        held.mValue += boost.mValue;
        return;
    }
    mBoosts.push_back(boost);
}

std::optional<BoostItem> SpinnerBoosts::GetBoostData(BoostItem::ItemType itemType) const {
    for (const BoostItem& held : mBoosts)
        if (held.mType == itemType) return held;
    return std::nullopt;
}

} // namespace Frostrun
