#include "progression/BoostItem.h"

#include <array>
#include <utility>

namespace Frostrun {

std::optional<BoostItem::ItemType> BoostItem::ParseItemType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ItemType>, 11> NAMES{{
        {"SLOT_ITEM_NONE", ItemType::SLOT_ITEM_NONE},
        {"SLOT_ITEM_PICKUP_EXTRALLIFE", ItemType::SLOT_ITEM_PICKUP_EXTRALLIFE},
        {"SLOT_ITEM_MULTIPLIER_COIN", ItemType::SLOT_ITEM_MULTIPLIER_COIN},
        {"SLOT_ITEM_MULTIPLIER_TRICK", ItemType::SLOT_ITEM_MULTIPLIER_TRICK},
        {"SLOT_ITEM_MULTIPLIER_SLALOM", ItemType::SLOT_ITEM_MULTIPLIER_SLALOM},
        {"SLOT_ITEM_ADD_COIN", ItemType::SLOT_ITEM_ADD_COIN},
        {"SLOT_ITEM_ADD_TRICK", ItemType::SLOT_ITEM_ADD_TRICK},
        {"SLOT_ITEM_ADD_SLALOM", ItemType::SLOT_ITEM_ADD_SLALOM},
        {"SLOT_ITEM_EFFECT_COINMAGNET", ItemType::SLOT_ITEM_EFFECT_COINMAGNET},
        {"SLOT_ITEM_EXTEND_TIME_MAGNET", ItemType::SLOT_ITEM_EXTEND_TIME_MAGNET},
        {"SLOT_ITEM_EXTEND_TIME_SHIELD", ItemType::SLOT_ITEM_EXTEND_TIME_SHIELD},
    }};
    for (const auto& [text, value] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

BoostItem::BoostItem(std::string locName, std::string desc, int sortOrder, std::string iconPath, ItemType type,
                     StatusEffectType statusEffectType, PickupType pickupType, int value, float weight,
                     bool bUseOnce, bool bSpinOnce)
    : mLocName(std::move(locName)), mDesc(std::move(desc)), mSortOrder(sortOrder), mIconPath(std::move(iconPath)),
      mType(type), mStatusEffectType(statusEffectType), mPickupType(pickupType), mValue(value), mWeight(weight),
      mbUseOnce(bUseOnce), mbSpinOnce(bSpinOnce) {}

} // namespace Frostrun
