// The run's boost set: the boosts won on the spinner and those a character
// brings, one entry per kind, applied when the next run starts.
// Owned by the run controller (GameWorld::Boosts); filled by the spinner screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "progression/BoostItem.h"

namespace Frostrun {

class BoostTable;
class StatusEffectTracker;

class SpinnerBoosts {
public:
    // A boost of a kind already in the set adds its value to that entry;
    // otherwise it joins the set after the others.
    void AddBoost(const BoostItem& boost);
    // The set's boost of that kind, or none.
    std::optional<BoostItem> GetBoostData(BoostItem::ItemType itemType) const;
    void Reset() { mBoosts.clear(); }

    // Adds a copy of each named boost of the table; a name the table lacks logs
    // "Boost: <name> doesn't exist! Did not add boost." and is skipped.
    void AddBoostsByName(const std::vector<std::string>& names, const BoostTable& table);
    // Turns the set into run-long effects on tracker, in insertion order; an extra
    // life goes to addLives once (the boost is then marked applied and skipped at
    // every later call). The time extensions are read by the pickups instead.
    void ApplyBoosts(StatusEffectTracker& tracker, const std::function<void(int lives)>& addLives);

    bool IsEmpty() const { return mBoosts.empty(); }
    // In insertion order.
    const std::vector<BoostItem>& Items() const { return mBoosts; }

private:
    std::vector<BoostItem> mBoosts; // at most one per ItemType, insertion order
};

} // namespace Frostrun
