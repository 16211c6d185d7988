/*
 * Holds a list of weighted pickup names and draws one by laying the chances end to end from 0.
 * Loading replaces the list and sets faulty chances to 0; a draw that lands in no item's window
 * gives the default pickup.
 */
#include "track/PickupTable.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Frostrun {

PickupTable::PickupTable() : mRandom(std::random_device{}()) {}

float PickupTable::ReadChance(const Engine::Json& element, const std::string& name) {
    const Engine::Json* chance = Engine::JsonReader::Member(element, "chance");
    if (!chance) return 0.0f;
    const float value = chance->is_number() ? chance->get<float>() : 0.0f;
    // A bad chance would shift every later item's window, so it counts as 0.
    if (!chance->is_number() || !std::isfinite(value) || value < 0.0f || value > 1.0f) {
        Engine::Log::Warning("PickupTable chance must be a number from 0 to 1: " + name + " " +
                             Engine::JsonReader::Dump(*chance));
        return 0.0f;
    }
    // The marker stands for a draw; drawing it would leave the cell to be drawn again.
    if (name == VARIABLE_PICKUPTABLE_NAME && value > 0.0f) {
        Engine::Log::Warning("PickupTable cannot draw the marker itself: " + name);
        return 0.0f;
    }
    return value;
}

// Cleared before the check, so a failed load leaves no old items and every draw gives the default.
void PickupTable::LoadPickupTable(const Engine::Json* json) {
    mItems.clear();
    if (!json || json->is_null()) {
        Engine::Log::Error("PickupTable recieved invalid JSON object");
        return;
    }
    Engine::JsonReader::ForEachChild(*json, [&](const Engine::Json& element) {
        PickupItem item;
        item.mName = Engine::JsonReader::GetString(element, "pickupitem", "");
        item.mChance = ReadChance(element, item.mName);
        mItems.push_back(std::move(item));
    });
}

const std::string& PickupTable::RandomSelection() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return SelectionFor(unit(mRandom));
}

// With chances 0.25 and 0.5 the windows are 0 to 0.25 and 0.25 to 0.75: 0.6 picks the second item,
// 0.9 the default. The result refers into the table, so copy it before loading again.
const std::string& PickupTable::SelectionFor(float v) const {
    float sum = 0.0f;
    for (const PickupItem& item : mItems) {
        if (sum < v && v < sum + item.mChance) return item.mName;
        sum += item.mChance;
    }
    return mDefaultPickup;
}

} // namespace Frostrun
