// One boost for the next run (multiplier, bonus, magnet, longer pickups, extra
// life), as the boost table loads it. The spinner draws copies; the run's
// boost set applies them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rider/StatusEffectType.h"
#include "track/PickupType.h"

namespace Frostrun {

class BoostItem {
public:
    enum class ItemType {
        SLOT_ITEM_NONE = 0,
        SLOT_ITEM_PICKUP_EXTRALLIFE = 1,
        SLOT_ITEM_MULTIPLIER_COIN = 2,
        SLOT_ITEM_MULTIPLIER_TRICK = 3,
        SLOT_ITEM_MULTIPLIER_SLALOM = 4,
        SLOT_ITEM_ADD_COIN = 5,
        SLOT_ITEM_ADD_TRICK = 6,
        SLOT_ITEM_ADD_SLALOM = 7,
        SLOT_ITEM_EFFECT_COINMAGNET = 8,
        SLOT_ITEM_EXTEND_TIME_MAGNET = 9,
        SLOT_ITEM_EXTEND_TIME_SHIELD = 10,
    };

    // Exact (case-sensitive) name -> value; nullopt for any other text.
    static std::optional<ItemType> ParseItemType(std::string_view name);

    BoostItem() = default;
    // Everything but the normalized weight (0) and mbIsApplied (false). The
    // copy constructor copies every field, those two included.
    BoostItem(std::string locName, std::string desc, int sortOrder, std::string iconPath, ItemType type,
              StatusEffectType statusEffectType, PickupType pickupType, int value, float weight, bool bUseOnce,
              bool bSpinOnce);

    std::string mLocName;  // the boost's name; characters list their boosts by it
    std::string mDesc;     // localization key of the description
    int mSortOrder = 0;
    std::string mIconPath; // resource path of the icon
    ItemType mType = ItemType::SLOT_ITEM_NONE;
    StatusEffectType mStatusEffectType = StatusEffectType::NONE; // carried only
    PickupType mPickupType = PickupType::PICKUP_NONE;            // carried only
    int mValue = 0;
    float mWeight = 0.0f;           // a whole number
    float mNormalizedWeight = 0.0f; // mWeight / sum of the table's weights
    bool mbUseOnce = false;         // applied once, then kept but skipped
    bool mbSpinOnce = false;        // at most once per spin
    bool mbIsApplied = false;       // a once-only boost has been applied
};

} // namespace Frostrun
