/*
 * Holds the text names of the boost types, which ParseItemType looks up for table loading, and the
 * constructor that fills an item from values already read.
 */
#include "progression/BoostItem.h"

#include <utility>

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
// The names stand in the order of the enumeration's values, 0 to 10. A new type needs its name
// here, its value in the enumeration and a higher count than 11.
constexpr auto ITEM_TYPE_NAMES = Engine::MakeEnumNames<BoostItem::ItemType, 11>(
    "SLOT_ITEM_NONE SLOT_ITEM_PICKUP_EXTRALLIFE SLOT_ITEM_MULTIPLIER_COIN SLOT_ITEM_MULTIPLIER_TRICK "
    "SLOT_ITEM_MULTIPLIER_SLALOM SLOT_ITEM_ADD_COIN SLOT_ITEM_ADD_TRICK SLOT_ITEM_ADD_SLALOM "
    "SLOT_ITEM_EFFECT_COINMAGNET SLOT_ITEM_EXTEND_TIME_MAGNET SLOT_ITEM_EXTEND_TIME_SHIELD");
} // namespace

std::optional<BoostItem::ItemType> BoostItem::ParseItemType(std::string_view name) {
    return ITEM_TYPE_NAMES.Parse(name);
}

BoostItem::BoostItem(std::string locName, std::string desc, int sortOrder, std::string iconPath, ItemType type,
                     StatusEffectType statusEffectType, PickupType pickupType, int value, float weight,
                     bool bUseOnce, bool bSpinOnce)
    : mLocName(std::move(locName)), mDesc(std::move(desc)), mSortOrder(sortOrder), mIconPath(std::move(iconPath)),
      mType(type), mStatusEffectType(statusEffectType), mPickupType(pickupType), mValue(value), mWeight(weight),
      mbUseOnce(bUseOnce), mbSpinOnce(bSpinOnce) {}

} // namespace Frostrun
