// The catalogue of boosts, loaded from the boost data file, with the spinner's
// weighted and uniform draws. Owned by the metrics store; read by the boost
// spinner, the character screen and the run's boost application.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "progression/BoostItem.h"

namespace Frostrun {

class BoostTable {
public:
    static constexpr const char* BOOSTITEM_NAME = "name";
    static constexpr const char* BOOSTITEM_DESC = "description";
    static constexpr const char* BOOSTITEM_SORTORDER = "sortorder";
    static constexpr const char* BOOSTITEM_ICONPATH = "iconpath";
    static constexpr const char* BOOSTITEM_BOOSTTYPE = "boosttype";
    static constexpr const char* BOOSTITEM_STATUSEFFECT = "statuseffect";
    static constexpr const char* BOOSTITEM_PICKUPTYPE = "pickuptype";
    static constexpr const char* BOOSTITEM_VALUE = "value";
    static constexpr const char* BOOSTITEM_WEIGHT = "weight";
    static constexpr const char* BOOSTITEM_IS_CONSUMABLE = "consumable";
    static constexpr const char* BOOSTITEM_SPINONCE = "spinonce";

    BoostTable();

    // Replaces the list with the document's children in file order; numbers
    // lose their fraction, a member of the wrong kind takes its default. An
    // enumeration name that does not exist stops the load at that child
    // (earlier ones stay). Null: logs "LoadBoostData recieved invalid JSON
    // object" and leaves the table empty. Then normalizes the weights.
    void LoadBoostData(const Engine::Json* json);

    // ---- lookups and draws (all hand back copies)
    std::optional<BoostItem> GetItemByName(std::string_view name) const;
    // False only for a spin-once item whose name is already in selectedBoosts.
    static bool SelectBoostItem(const BoostItem& item, const std::vector<BoostItem>& selectedBoosts);
    // v drawn uniformly from 0..1, then GetItemByWeight.
    std::optional<BoostItem> GetItemByRandomWeight(const std::vector<BoostItem>& selectedBoosts);
    // Walks the eligible items adding normalized weights to s; the first with
    // s < v < s + w (strictly) is drawn. Excluded items do not advance s.
    std::optional<BoostItem> GetItemByWeight(float v, const std::vector<BoostItem>& selectedBoosts) const;
    // True when some eligible item weighs more than 0: false means every draw gives none.
    bool CanDraw(const std::vector<BoostItem>& selectedBoosts) const;
    // A uniformly chosen eligible item with a normalized weight above 0.
    std::optional<BoostItem> GetItemByRandom(const std::vector<BoostItem>& selectedBoosts);

    // One spinner slot: up to WEIGHTED_TRIES weighted draws, then the uniform one; none
    // only when nothing can be drawn (CanDraw false).
    static constexpr int WEIGHTED_TRIES = 6;
    std::optional<BoostItem> DrawSpinnerSlot(const std::vector<BoostItem>& selectedBoosts);

    const std::vector<BoostItem>& SpinnerBoosts() const { return mSpinnerBoosts; }
    // The game seeds its draws from the host's seed when it has one (scripts, tests).
    void SetSeed(std::uint32_t seed) { mRandom.seed(seed); }

private:
    std::vector<BoostItem> mSpinnerBoosts; // file order; empty until loaded
    std::mt19937 mRandom;
};

} // namespace Frostrun
