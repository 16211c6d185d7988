#include "track/PickupTable.h"

#include "engine/core/Log.h"

namespace Frostrun {

PickupTable::PickupTable() : mRandom(std::random_device{}()) {}

void PickupTable::LoadPickupTable(const Engine::Json* json) {
    mItems.clear();
    if (!json || json->is_null()) {
        Engine::Log::Error("PickupTable recieved invalid JSON object");
        return;
    }
    Engine::JsonReader::ForEachChild(*json, [&](const Engine::Json& element) {
        PickupItem item;
        item.mName = Engine::JsonReader::GetString(element, "pickupitem", "");
        item.mChance = Engine::JsonReader::GetFloat(element, "chance", 0.0f);
        mItems.push_back(std::move(item));
    });
}

const std::string& PickupTable::RandomSelection() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return SelectionFor(unit(mRandom));
}

const std::string& PickupTable::SelectionFor(float v) const {
    float sum = 0.0f;
    for (const PickupItem& item : mItems) {
        if (sum < v && v < sum + item.mChance) return item.mName;
        sum += item.mChance;
    }
    return mDefaultPickup;
}

} // namespace Frostrun
