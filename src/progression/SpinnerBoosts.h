// The run's boost set: the boosts won on the spinner and those a character
// brings, one entry per kind, applied when the next run starts.
// Owned by the run controller (GameWorld::Boosts); filled by the spinner screen.
#pragma once

#include <optional>
#include <vector>

#include "progression/BoostItem.h"

namespace Frostrun {

class SpinnerBoosts {
public:
    // A boost of a kind already in the set adds its value to that entry;
    // otherwise it joins the set after the others.
    void AddBoost(const BoostItem& boost);
    // The set's boost of that kind, or none.
    std::optional<BoostItem> GetBoostData(BoostItem::ItemType itemType) const;
    void Reset() { mBoosts.clear(); }

    bool IsEmpty() const { return mBoosts.empty(); }
    // In insertion order.
    const std::vector<BoostItem>& Items() const { return mBoosts; }

private:
    std::vector<BoostItem> mBoosts; // at most one per ItemType, insertion order
};

} // namespace Frostrun
