/*
 * Checks the boost table from loading to drawing. Two helpers turn small JSON items into a loaded
 * table, so a test states names, weights and the spin-once flag and leaves the other fields to
 * their defaults. Loading cuts weights to whole numbers and turns them into normalized shares; a
 * weighted draw walks those shares in table order and passes over spin-once items that the caller
 * lists as already selected. The slot draw adds a uniform fallback for weighted draws that miss. A
 * log capture must exist before the load whose messages it checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "progression/BoostTable.h"

using Engine::Json;
using Frostrun::BoostItem;
using Frostrun::BoostTable;
using Type = Frostrun::BoostItem::ItemType;

namespace {

// Returns a fresh table by value. Load messages are logged inside this call, so a capture created
// after it would see none of them.
BoostTable Load(const Json& json) {
    BoostTable table;
    table.LoadBoostData(&json);
    return table;
}

// Sets three keys and leaves out the rest, so an item built here has type, effect, pickup and
// value at their defaults.
Json Item(const char* name, float weight, bool bSpinOnce = false) {
    return Json{{"name", name}, {"weight", weight}, {"spinonce", bSpinOnce}};
}

} // namespace

// The first element has a usable value under every key. The second has wrong JSON types and
// missing keys, which must give defaults without stopping the load.
TEST(BoostTableLoad, ReadsEveryFieldWithItsDefault) {
    Json json = Json::array({
        Json{{"name", "Coin x2"}, {"description", "boost_coin_mult"}, {"sortorder", 3.9f}, {"iconpath", "icons/x2"},
             {"boosttype", "SLOT_ITEM_MULTIPLIER_COIN"}, {"statuseffect", "COINMULTIPLY"}, {"pickuptype", "PICKUP_COIN"},
             {"value", 2}, {"weight", 2.7f}, {"consumable", true}, {"spinonce", true}},
        Json{{"name", 5}, {"boosttype", 2}, {"statuseffect", true}, {"weight", "9"}, {"consumable", 1}},
    });
    BoostTable table = Load(json);
    ASSERT_EQ(table.SpinnerBoosts().size(), 2u);
    const BoostItem& a = table.SpinnerBoosts()[0];
    EXPECT_EQ(a.mLocName, "Coin x2");
    EXPECT_EQ(a.mDesc, "boost_coin_mult");
    // Sort order drops its fraction like the weight does: 3.9 becomes 3 and is not rounded up to
    // 4.
    EXPECT_EQ(a.mSortOrder, 3);
    EXPECT_EQ(a.mIconPath, "icons/x2");
    EXPECT_EQ(a.mType, Type::SLOT_ITEM_MULTIPLIER_COIN);
    EXPECT_EQ(a.mStatusEffectType, Frostrun::StatusEffectType::COINMULTIPLY);
    EXPECT_EQ(a.mPickupType, Frostrun::PickupType::PICKUP_COIN);
    EXPECT_EQ(a.mValue, 2);
    EXPECT_EQ(a.mWeight, 2.0f); // 2.7 read as 2
    EXPECT_TRUE(a.mbUseOnce);
    EXPECT_TRUE(a.mbSpinOnce);
    EXPECT_FALSE(a.mbIsApplied);
    EXPECT_EQ(a.mNormalizedWeight, 1.0f); // the other weighs 0
    const BoostItem& b = table.SpinnerBoosts()[1];
    EXPECT_EQ(b.mLocName, "");
    EXPECT_EQ(b.mType, Type::SLOT_ITEM_NONE); // a number is not a name
    EXPECT_EQ(b.mStatusEffectType, Frostrun::StatusEffectType::NONE);
    EXPECT_EQ(b.mWeight, 0.0f);
    // The number 1 is not accepted as a boolean, so the flag keeps its default.
    EXPECT_FALSE(b.mbUseOnce);
}

// A wrong JSON type falls back to a default, but a string that names no enumerator ends the load.
// Each of the three enumeration keys is tried in turn.
TEST(BoostTableLoad, UnknownNamesStopTheLoad) {
    for (const char* key : {"boosttype", "statuseffect", "pickuptype"}) {
        SCOPED_TRACE(key);
        Engine::LogCapture capture;
        Json bad = Item("Bad", 1);
        // For the boost type this differs from SLOT_ITEM_NONE in case alone, so names must match
        // exactly.
        bad[key] = "slot_item_none";
        BoostTable table = Load(Json::array({Item("A", 1), bad, Item("C", 1)}));
        // Items read before the bad element stay in the table; C comes after it and is not loaded,
        // although it is valid.
        ASSERT_EQ(table.SpinnerBoosts().size(), 1u);
        EXPECT_EQ(table.SpinnerBoosts()[0].mLocName, "A");
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error,
                                     "LoadBoostData: unknown enumeration name, loading stopped at element 1"));
    }
}

TEST(BoostTableLoad, ObjectDocumentsAndReloads) {
    BoostTable table = Load(Json{{"first", Item("A", 1)}, {"second", Item("B", 3)}});
    ASSERT_EQ(table.SpinnerBoosts().size(), 2u);
    // An object's members are read like array elements. The weights 1 and 3 add up to 4, so B has
    // 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(table.SpinnerBoosts()[1].mNormalizedWeight, 0.75f);
    Json again = Json::array({Item("Z", 1)});
    table.LoadBoostData(&again);
    // A second load replaces the earlier items and does not append to them.
    ASSERT_EQ(table.SpinnerBoosts().size(), 1u);
    Engine::LogCapture capture;
    // A null document also clears the table, so no items of the previous load remain.
    table.LoadBoostData(nullptr);
    EXPECT_TRUE(table.SpinnerBoosts().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadBoostData recieved invalid JSON object"));
}

// Weights 1, 1 and 2 give shares 0.25, 0.25 and 0.5, so A covers 0 to 0.25, B 0.25 to 0.5 and C
// 0.5 to 1. The ends are open: a value exactly on 0.25 belongs to neither neighbour and draws
// nothing.
TEST(BoostTableDraw, WeightedDrawByValue) {
    BoostTable table = Load(Json::array({Item("A", 1), Item("B", 1), Item("C", 2)}));
    EXPECT_FLOAT_EQ(table.SpinnerBoosts()[0].mNormalizedWeight, 0.25f);
    EXPECT_FLOAT_EQ(table.SpinnerBoosts()[2].mNormalizedWeight, 0.5f);
    struct Case { const char* name; float v; const char* expected; };
    const Case cases[] = {
        {"inside the first", 0.1f, "A"}, {"inside the third", 0.6f, "C"}, {"on a boundary", 0.25f, nullptr},
        {"zero", 0.0f, nullptr},         {"one", 1.0f, nullptr},         {"inside the second", 0.3f, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<BoostItem> item = table.GetItemByWeight(c.v, {});
        if (c.expected) {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->mLocName, c.expected);
        } else {
            EXPECT_FALSE(item);
        }
    }
}

// A skipped item adds nothing to the running sum. Without "Once", B covers 0 to 0.25 and C 0.25 to
// 0.75, while the shares themselves are not scaled up again.
TEST(BoostTableDraw, SpinOnceItemsAreSkippedAndDoNotAdvance) {
    BoostTable table = Load(Json::array({Item("Once", 1, true), Item("B", 1), Item("C", 2)}));
    std::vector<BoostItem> selected{*table.GetItemByName("Once")};
    EXPECT_FALSE(BoostTable::SelectBoostItem(table.SpinnerBoosts()[0], selected));
    EXPECT_TRUE(BoostTable::SelectBoostItem(table.SpinnerBoosts()[1], selected));
    EXPECT_EQ(table.GetItemByWeight(0.1f, selected)->mLocName, "B"); // B now starts at 0
    EXPECT_EQ(table.GetItemByWeight(0.5f, selected)->mLocName, "C");
    EXPECT_FALSE(table.GetItemByWeight(0.9f, selected)); // past the last eligible item
    table.SetSeed(7);
    for (int i = 0; i < 50; ++i) {
        std::optional<BoostItem> item = table.GetItemByRandom(selected);
        ASSERT_TRUE(item);
        EXPECT_NE(item->mLocName, "Once");
        std::optional<BoostItem> weighted = table.GetItemByRandomWeight(selected);
        // An empty result is allowed here: values above 0.75 lie past the last eligible item. The
        // uniform draw above has no such gap and must return an item.
        if (weighted) {
            EXPECT_NE(weighted->mLocName, "Once");
        }
    }
}

// A weight sum of 0 must leave the shares at 0 instead of dividing by it. The uniform draw refuses
// such items too.
TEST(BoostTableDraw, NothingToDrawWhenAllWeightsAreZero) {
    BoostTable table = Load(Json::array({Item("A", 0), Item("B", 0)}));
    EXPECT_EQ(table.SpinnerBoosts()[0].mNormalizedWeight, 0.0f);
    EXPECT_FALSE(table.GetItemByRandom({}));
    EXPECT_FALSE(table.GetItemByWeight(0.5f, {}));
}

// A lookup returns a copy, so changes made to a found boost do not reach the table.
TEST(BoostTableLookup, ExactNamesAndCopies) {
    BoostTable table = Load(Json::array({Item("Magnet", 1)}));
    EXPECT_FALSE(table.GetItemByName("magnet"));
    std::optional<BoostItem> copy = table.GetItemByName("Magnet");
    ASSERT_TRUE(copy);
    copy->mbIsApplied = true;
    copy->mValue = 99;
    EXPECT_FALSE(table.SpinnerBoosts()[0].mbIsApplied);
    EXPECT_EQ(table.SpinnerBoosts()[0].mValue, 0);
    BoostItem applied = *copy;
    EXPECT_TRUE(applied.mbIsApplied); // the copy constructor copies every field
    EXPECT_EQ(applied.mNormalizedWeight, 1.0f);
}

// ---- weights that cannot be drawn, the spinner's slot draw and its seeded source

namespace {

// Collects log lines of any level for substring checks. The sink holds a pointer to this object,
// so the object must stay where it was built until its destructor removes the sink.
struct LogCapture {
    LogCapture() { mSink = Engine::Log::AddSink([this](Engine::LogLevel, std::string_view t) { lines.emplace_back(t); }); }
    ~LogCapture() { Engine::Log::RemoveSink(mSink); }
    bool Has(std::string_view text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int mSink = 0;
};

} // namespace

// Unusable weights keep the item in the table with weight 0 and a warning, so the other item still
// gets a proper share.
TEST(BoostTableLoad, WeightsThatCannotBeDrawnAreWarnedAndWeighZero) {
    struct Case { const char* name; Json weight; float expected; bool bWarned; };
    const Case cases[] = {
        {"missing", Json(), 0.0f, true},
        {"zero", Json(0), 0.0f, true},
        {"negative", Json(-3), 0.0f, true},
        {"not a number", Json("4"), 0.0f, true},
        {"a fraction below one", Json(0.6f), 0.0f, true},
        {"positive", Json(3), 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json odd = Json{{"name", "Odd"}};
        // Null stands for "leave the key out" and is not written as a JSON null.
        if (!c.weight.is_null()) odd["weight"] = c.weight;
        LogCapture log;
        BoostTable table = Load(Json::array({odd, Item("Plain", 1)}));
        ASSERT_EQ(table.SpinnerBoosts().size(), 2u);
        EXPECT_EQ(table.SpinnerBoosts()[0].mWeight, c.expected);
        EXPECT_GE(table.SpinnerBoosts()[0].mNormalizedWeight, 0.0f);
        // With weight 3 the shares are 0.75 and 0.25; in the other rows they are 0 and 1.
        EXPECT_FLOAT_EQ(table.SpinnerBoosts()[0].mNormalizedWeight + table.SpinnerBoosts()[1].mNormalizedWeight, 1.0f);
        EXPECT_EQ(log.Has("LoadBoostData: weight missing, zero or negative, drawn as 0 at element 0 (Odd)"), c.bWarned);
        // A negative weight must never make the other item's share exceed the whole.
        EXPECT_LE(table.SpinnerBoosts()[1].mNormalizedWeight, 1.0f);
    }
}

// Negative weights must become 0 before they are summed: -1 and -5 divided by their sum of -6
// would otherwise look like ordinary positive shares.
TEST(BoostTableDraw, NothingDrawableIsAClearResult) {
    struct Case { const char* name; Json items; bool bCanDraw; };
    const Case cases[] = {
        {"empty table", Json::array(), false},
        {"every weight zero", Json::array({Item("A", 0), Item("B", 0)}), false},
        {"every weight negative", Json::array({Item("A", -1), Item("B", -5)}), false},
        {"one drawable", Json::array({Item("A", 0), Item("B", 2)}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        BoostTable table = Load(c.items);
        table.SetSeed(7);
        EXPECT_EQ(table.CanDraw({}), c.bCanDraw);
        std::optional<BoostItem> slot = table.DrawSpinnerSlot({});
        EXPECT_EQ(slot.has_value(), c.bCanDraw);
        if (slot) {
            EXPECT_EQ(slot->mLocName, "B");
        }
        // An empty table cannot draw either, but the message is expected just for tables that have
        // items.
        EXPECT_EQ(log.Has("LoadBoostData: no boost can be drawn (every weight is 0)"),
                  !c.bCanDraw && !c.items.empty());
    }
}

// "Once" has 3 / 4 of the weight. With it skipped, "Other" covers 0 to 0.25, so about three of
// four weighted draws miss and need the fallback.
TEST(BoostTableDraw, SpinOnceItemDrawnAlreadyLeavesOnlyTheOthers) {
    BoostTable table = Load(Json::array({Item("Once", 3, true), Item("Other", 1)}));
    table.SetSeed(3);
    const std::vector<BoostItem> selected = {*table.GetItemByName("Once")};
    for (int i = 0; i < 200; ++i) {
        std::optional<BoostItem> slot = table.DrawSpinnerSlot(selected);
        ASSERT_TRUE(slot.has_value()); // the uniform fallback catches what the weighted draws miss
        EXPECT_EQ(slot->mLocName, "Other");
    }
    // "Other" is not a spin-once item, so being in the selected list does not exclude it.
    const std::vector<BoostItem> both = {*table.GetItemByName("Once"), *table.GetItemByName("Other")};
    EXPECT_TRUE(table.DrawSpinnerSlot(both).has_value()); // "Other" may come again
}

// 10,000 one-cube spins over the game's own boost file: each boost comes out in its share
// of the weights, within 2 points.
TEST(BoostTableDraw, TenThousandSeededSpinsMatchTheWeights) {
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    std::optional<std::string> text = Engine::Resources::LoadText("data/boosts.json");
    ASSERT_TRUE(text.has_value());
    std::optional<Json> json = Engine::JsonReader::Parse(*text).value;
    ASSERT_TRUE(json.has_value());
    BoostTable table;
    table.LoadBoostData(&*json);
    ASSERT_GT(table.SpinnerBoosts().size(), 3u);
    table.SetSeed(20261224);
    constexpr int SPINS = 10000;
    std::map<std::string, int> counts;
    for (int i = 0; i < SPINS; ++i) {
        std::optional<BoostItem> slot = table.DrawSpinnerSlot({});
        ASSERT_TRUE(slot.has_value());
        ++counts[slot->mLocName];
    }
    // Going through the table and not the counts also checks boosts that never came out, since a
    // missing name reads as 0. Counts are kept by name, so two boosts with one name would share a
    // count.
    for (const BoostItem& item : table.SpinnerBoosts()) {
        SCOPED_TRACE(item.mLocName);
        const double share = static_cast<double>(counts[item.mLocName]) / SPINS;
        // The standard deviation of a share over 10,000 spins is at most 0.005, so the tolerance
        // is at least four of them.
        EXPECT_NEAR(share, item.mNormalizedWeight, 0.02);
    }
}

TEST(BoostTableDraw, TheSameSeedDrawsTheSameSpins) {
    auto draws = [](std::uint32_t seed) {
        // A new table for every call leaves the seed as the one thing that can make two runs
        // differ.
        BoostTable table = Load(Json::array({Item("A", 1), Item("B", 2), Item("C", 3), Item("D", 4)}));
        table.SetSeed(seed);
        std::string out;
        for (int i = 0; i < 64; ++i) out += table.DrawSpinnerSlot({})->mLocName;
        return out;
    };
    EXPECT_EQ(draws(11), draws(11));
    // With 64 draws from four items, two different sequences matching by chance is practically
    // impossible.
    EXPECT_NE(draws(11), draws(12));
}
