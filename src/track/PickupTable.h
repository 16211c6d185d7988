// The random pickup table behind the "PickupQuestionMark" marker, loaded from
// the pickup data file. Owned by the metrics store; the track asks it for a
// template name whenever it places a question-mark cell.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "track/PickupItem.h"

namespace Frostrun {

class PickupTable {
public:
    static constexpr const char* DEFAULT_PICKUP = "Coin";
    static constexpr const char* VARIABLE_PICKUPTABLE_NAME = "PickupQuestionMark";

    PickupTable();

    // The children are {"pickupitem": string, "chance": number}, kept in file
    // order; a missing or wrong-kind member reads as "" / 0. A chance that is not
    // a number, not finite, below 0 or above 1, or one given to "PickupQuestionMark"
    // itself, logs a warning and counts as 0. Null: logs
    // "PickupTable recieved invalid JSON object" and leaves the table empty.
    void LoadPickupTable(const Engine::Json* json);

    // Uniform draw in 0..1, then SelectionFor.
    const std::string& RandomSelection();
    // The first item with s < v < s + chance (s: the chances before it); "Coin"
    // when none is, boundaries included.
    const std::string& SelectionFor(float v) const;

    void SetSeed(std::uint32_t seed) { mRandom.seed(seed); }
    const std::vector<PickupItem>& Items() const { return mItems; }

private:
    static float ReadChance(const Engine::Json& element, const std::string& name);

    std::vector<PickupItem> mItems; // file order; empty until loaded
    std::string mDefaultPickup = DEFAULT_PICKUP;
    std::mt19937 mRandom;
};

} // namespace Frostrun
