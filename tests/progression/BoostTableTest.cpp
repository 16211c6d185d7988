#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "progression/BoostTable.h"

using Engine::Json;
using Frostrun::BoostItem;
using Frostrun::BoostTable;
using Type = Frostrun::BoostItem::ItemType;

namespace {

BoostTable Load(const Json& json) {
    BoostTable table;
    table.LoadBoostData(&json);
    return table;
}

Json Item(const char* name, float weight, bool bSpinOnce = false) {
    return Json{{"name", name}, {"weight", weight}, {"spinonce", bSpinOnce}};
}

} // namespace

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
    EXPECT_FALSE(b.mbUseOnce);
}

TEST(BoostTableLoad, UnknownNamesStopTheLoad) {
    for (const char* key : {"boosttype", "statuseffect", "pickuptype"}) {
        SCOPED_TRACE(key);
        Engine::LogCapture capture;
        Json bad = Item("Bad", 1);
        bad[key] = "slot_item_none";
        BoostTable table = Load(Json::array({Item("A", 1), bad, Item("C", 1)}));
        ASSERT_EQ(table.SpinnerBoosts().size(), 1u);
        EXPECT_EQ(table.SpinnerBoosts()[0].mLocName, "A");
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error,
                                     "LoadBoostData: unknown enumeration name, loading stopped at element 1"));
    }
}

TEST(BoostTableLoad, ObjectDocumentsAndReloads) {
    BoostTable table = Load(Json{{"first", Item("A", 1)}, {"second", Item("B", 3)}});
    ASSERT_EQ(table.SpinnerBoosts().size(), 2u);
    EXPECT_FLOAT_EQ(table.SpinnerBoosts()[1].mNormalizedWeight, 0.75f);
    Json again = Json::array({Item("Z", 1)});
    table.LoadBoostData(&again);
    ASSERT_EQ(table.SpinnerBoosts().size(), 1u);
    Engine::LogCapture capture;
    table.LoadBoostData(nullptr);
    EXPECT_TRUE(table.SpinnerBoosts().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadBoostData recieved invalid JSON object"));
}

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
        if (weighted) {
            EXPECT_NE(weighted->mLocName, "Once");
        }
    }
}

TEST(BoostTableDraw, NothingToDrawWhenAllWeightsAreZero) {
    BoostTable table = Load(Json::array({Item("A", 0), Item("B", 0)}));
    EXPECT_EQ(table.SpinnerBoosts()[0].mNormalizedWeight, 0.0f);
    EXPECT_FALSE(table.GetItemByRandom({}));
    EXPECT_FALSE(table.GetItemByWeight(0.5f, {}));
}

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
