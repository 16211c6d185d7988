/*
 * Loads the boosts from JSON, scales their weights to shares of the total and draws items for the
 * spinner. Every draw passes items through SelectBoostItem, so a spin-once boost already selected
 * is left out. The weighted draw can come out empty, and DrawSpinnerSlot therefore repeats it
 * before falling back to a uniform pick. Random draws advance the shared mRandom, so a seed
 * repeats its results only with the same sequence of calls.
 */
#include "progression/BoostTable.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

namespace {

using Engine::Json;
using Engine::JsonReader;

// Reads an enumeration member: a missing member or a non-string gives the
// fallback; a string that is not a name gives nullopt (a data error).
template <typename E, typename Parse>
std::optional<E> EnumMember(const Json& element, const char* key, E fallback, Parse parse) {
    // The two failures differ on purpose: an absent or non-string member is tolerated with the
    // fallback, while a misspelt name reaches the caller as nullopt and stops the load.
    const Json* value = JsonReader::Member(element, key);
    if (!value || !value->is_string()) return fallback;
    return parse(value->get<std::string>());
}

// A weight that is missing, not a number, zero or negative would skew or break the
// normalization: it is warned about and weighs 0 (the item is never drawn).
float ReadWeight(const Json& element, int index) {
    const int weight = JsonReader::GetInt(element, BoostTable::BOOSTITEM_WEIGHT, 0);
    if (weight > 0) return static_cast<float>(weight);
    Engine::Log::Warning("LoadBoostData: weight missing, zero or negative, drawn as 0 at element " +
                         std::to_string(index) + " (" + JsonReader::GetString(element, BoostTable::BOOSTITEM_NAME, "") +
                         ")");
    return 0.0f;
}

} // namespace

BoostTable::BoostTable() : mRandom(std::random_device{}()) {}

void BoostTable::LoadBoostData(const Json* json) {
    // Cleared before the check, so a failed load leaves no boosts from an earlier one.
    mSpinnerBoosts.clear();
    if (!json || json->is_null()) {
        Engine::Log::Error("LoadBoostData recieved invalid JSON object");
        return;
    }
    int index = -1;
    bool bStopped = false;
    JsonReader::ForEachChild(*json, [&](const Json& element) {
        ++index;
        // The callback has no way to end the walk here, so the flag turns the remaining children
        // into no-ops.
        if (bStopped) return;
        auto type = EnumMember(element, BOOSTITEM_BOOSTTYPE, BoostItem::ItemType::SLOT_ITEM_NONE,
                               BoostItem::ParseItemType);
        auto effect = EnumMember(element, BOOSTITEM_STATUSEFFECT, StatusEffectType::NONE, ParseStatusEffectType);
        auto pickup = EnumMember(element, BOOSTITEM_PICKUPTYPE, PickupType::PICKUP_NONE, ParsePickupType);
        if (!type || !effect || !pickup) {
            Engine::Log::Error("LoadBoostData: unknown enumeration name, loading stopped at element " +
                               std::to_string(index));
            bStopped = true;
            return;
        }
        mSpinnerBoosts.emplace_back(
            JsonReader::GetString(element, BOOSTITEM_NAME, ""), JsonReader::GetString(element, BOOSTITEM_DESC, ""),
            JsonReader::GetInt(element, BOOSTITEM_SORTORDER, 0), JsonReader::GetString(element, BOOSTITEM_ICONPATH, ""),
            *type, *effect, *pickup, JsonReader::GetInt(element, BOOSTITEM_VALUE, 0),
            ReadWeight(element, index),
            JsonReader::GetBool(element, BOOSTITEM_IS_CONSUMABLE, false),
            JsonReader::GetBool(element, BOOSTITEM_SPINONCE, false));
    });
    // Runs after a stopped load too, so the boosts kept share the whole range among themselves.
    // Weights 1 and 3 become 0.25 and 0.75.
    float total = 0.0f;
    for (const BoostItem& item : mSpinnerBoosts) total += item.mWeight;
    // All weights 0 leaves every normalized weight 0 rather than NaN: nothing can be drawn.
    for (BoostItem& item : mSpinnerBoosts) item.mNormalizedWeight = total != 0.0f ? item.mWeight / total : 0.0f;
    if (!mSpinnerBoosts.empty() && total == 0.0f) Engine::Log::Warning("LoadBoostData: no boost can be drawn (every weight is 0)");
}

// Tests the same two conditions as GetItemByRandom, which is why a true result means
// DrawSpinnerSlot will find something.
bool BoostTable::CanDraw(const std::vector<BoostItem>& selectedBoosts) const {
    for (const BoostItem& item : mSpinnerBoosts)
        if (item.mNormalizedWeight > 0.0f && SelectBoostItem(item, selectedBoosts)) return true;
    return false;
}

// With duplicate names the first in file order is returned.
std::optional<BoostItem> BoostTable::GetItemByName(std::string_view name) const {
    for (const BoostItem& item : mSpinnerBoosts)
        if (item.mLocName == name) return item;
    return std::nullopt;
}

bool BoostTable::SelectBoostItem(const BoostItem& item, const std::vector<BoostItem>& selectedBoosts) {
    if (!item.mbSpinOnce) return true;
    // Compares by name, not by identity, because the selected boosts are copies.
    for (const BoostItem& selected : selectedBoosts)
        if (selected.mLocName == item.mLocName) return false;
    return true;
}

std::optional<BoostItem> BoostTable::GetItemByRandomWeight(const std::vector<BoostItem>& selectedBoosts) {
    // Closed interval: both ends may come out, and both then draw nothing.
    std::uniform_real_distribution<float> unit(0.0f, std::nextafter(1.0f, 2.0f));
    return GetItemByWeight(unit(mRandom), selectedBoosts);
}

// Gives the same result for the same v and selection, with no random state involved. The shares
// are not rescaled when items are excluded: with shares 0.25 and 0.75 and the first excluded, the
// second covers 0 to 0.75, and a v of 0.8 draws nothing.
std::optional<BoostItem> BoostTable::GetItemByWeight(float v, const std::vector<BoostItem>& selectedBoosts) const {
    float sum = 0.0f;
    for (const BoostItem& item : mSpinnerBoosts) {
        if (!SelectBoostItem(item, selectedBoosts)) continue;
        float w = item.mNormalizedWeight;
        // Both comparisons are strict, so an item of weight 0 can never match, and a v exactly on
        // a border draws nothing: with shares 0.25 and 0.75, v = 0.25 fails for both items.
        if (sum < v && v < sum + w) return item;
        sum += w;
    }
    return std::nullopt;
}

// Excluded shares make a weighted try miss. If they hold 0.75 of the total, one try misses about
// three times in four and all six miss about 18% of the time; the uniform pick then fills the
// slot, ignoring how large the weights are.
std::optional<BoostItem> BoostTable::DrawSpinnerSlot(const std::vector<BoostItem>& selectedBoosts) {
    for (int t = 0; t < WEIGHTED_TRIES; ++t)
        if (std::optional<BoostItem> boost = GetItemByRandomWeight(selectedBoosts)) return boost;
    return GetItemByRandom(selectedBoosts);
}

std::optional<BoostItem> BoostTable::GetItemByRandom(const std::vector<BoostItem>& selectedBoosts) {
    // Pointers into mSpinnerBoosts avoid copying each candidate; they stay valid because the list
    // does not change during the call.
    std::vector<const BoostItem*> eligible;
    for (const BoostItem& item : mSpinnerBoosts)
        if (SelectBoostItem(item, selectedBoosts) && item.mNormalizedWeight > 0.0f) eligible.push_back(&item);
    // Must come before the distribution: size() - 1 on an empty list would wrap round to a huge
    // index.
    if (eligible.empty()) return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, eligible.size() - 1);
    return *eligible[pick(mRandom)];
}

} // namespace Frostrun
