/*
 * Collects boosts into a list with one entry per kind and turns that list into status effects.
 * AddBoostsByName looks names up in the table and hands each hit to AddBoost, whose merging lets
 * GetBoostData return the first match. ApplyBoosts leaves the entries in the set, so a later call
 * can start the effects again.
 */
#include "progression/SpinnerBoosts.h"

#include <memory>

#include "engine/core/Log.h"
#include "progression/BoostTable.h"
#include "rider/StatusEffectTracker.h"

namespace Frostrun {

void SpinnerBoosts::AddBoost(const BoostItem& boost) {
    for (BoostItem& held : mBoosts) {
        if (held.mType != boost.mType) continue;
        // Only the value is summed; the entry keeps its place and its other fields. Two
        // SLOT_ITEM_ADD_COIN boosts of 2 and 3 leave one entry of 5.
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

void SpinnerBoosts::AddBoostsByName(const std::vector<std::string>& names, const BoostTable& table) {
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (std::optional<BoostItem> boost = table.GetItemByName(name)) AddBoost(*boost);
        else Engine::Log::Warning("Boost: " + name + " doesn't exist! Did not add boost.");
    }
}

void SpinnerBoosts::ApplyBoosts(StatusEffectTracker& tracker, const std::function<void(int lives)>& addLives) {
    using Type = BoostItem::ItemType;
    static constexpr float RUN_LONG = StatusEffectTracker::STATUSEFFECT_TIME_INFINITE;
    // Each call makes a new ValueContainer and passes its ownership to the tracker.
    auto value = [&tracker](StatusEffectType type, int amount) {
        tracker.AddStatusEffect(std::make_unique<ValueContainer>(type, RUN_LONG, amount));
    };
    for (BoostItem& boost : mBoosts) {
        if (boost.mbUseOnce && boost.mbIsApplied) continue;
        switch (boost.mType) {
        case Type::SLOT_ITEM_PICKUP_EXTRALLIFE:
            // Once per set: a continue applies the set again and must not add it twice.
            if (boost.mbIsApplied) break;
            if (addLives) addLives(boost.mValue);
            boost.mbIsApplied = true;
            break;
        // The magnet is simply on or off, so mValue is not used.
        case Type::SLOT_ITEM_EFFECT_COINMAGNET: tracker.StartTimedEffect(StatusEffectType::COINMAGNET, RUN_LONG); break;
        case Type::SLOT_ITEM_MULTIPLIER_COIN: value(StatusEffectType::COINMULTIPLY, boost.mValue); break;
        case Type::SLOT_ITEM_MULTIPLIER_TRICK: value(StatusEffectType::TRICKMULTIPLY, boost.mValue); break;
        case Type::SLOT_ITEM_MULTIPLIER_SLALOM: value(StatusEffectType::SLALOMMULTIPLY, boost.mValue); break;
        case Type::SLOT_ITEM_ADD_COIN: value(StatusEffectType::COINADD, boost.mValue); break;
        case Type::SLOT_ITEM_ADD_SLALOM: value(StatusEffectType::SLALOMADD, boost.mValue); break;
        case Type::SLOT_ITEM_ADD_TRICK: value(StatusEffectType::TRICKADD, boost.mValue); break;
        // Kinds without a run-long effect stay in the set, where GetBoostData can still find them.
        default: break;
        }
    }
}

} // namespace Frostrun
