/*
 * Checks how GameVariantList stores named JSON values under a 32-bit hash of the name and gives
 * them back as bool, float or int. Values go in through SetGameValue, either as ready JSON or as a
 * typed value that is turned into JSON. They come out through GetGameInitValue, which converts, or
 * through Find, which shows the stored JSON itself. ResetValues then zeroes the numbers and
 * booleans whose hashes are not on a list of kept ones. The tests share no list, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "toolbox/GameUtils.h"
#include "toolbox/GameVariantList.h"

using Engine::Json;
using Frostrun::GameUtils;
using Frostrun::GameVariantList;

TEST(GameVariantListReads, EachKindReadsAsItsTypeOrZero) {
    GameVariantList list;
    list.SetGameValue("Bool", Json(true));
    list.SetGameValue("Float", Json(2.75f));
    // Reading this as an int gives -2, since the fraction is cut off toward zero; rounding down
    // would give -3.
    list.SetGameValue("Negative", Json(-2.75f));
    list.SetGameValue("Integer", Json(std::int64_t{7}));
    list.SetGameValue("String", Json("2"));
    list.SetGameValue("Null", Json());
    // 1e20 does not fit an int, and a plain C++ cast would be undefined, so the int read is
    // expected to stop at INT32_MAX.
    list.SetGameValue("Huge", Json(1e20f));

    struct Case { const char* name; bool bFound; bool boolValue; float floatValue; int intValue; };
    const Case cases[] = {
        {"Bool", true, true, 0.0f, 0},
        {"Float", true, false, 2.75f, 2},
        {"Negative", true, false, -2.75f, -2},
        {"Integer", true, false, 7.0f, 7},
        {"String", true, false, 0.0f, 0},
        {"Null", true, false, 0.0f, 0},
        {"Huge", true, false, 1e20f, INT32_MAX},
        {"Missing", false, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values are not zero, so a row that expects false or 0 proves that the
        // getter wrote its output, even for "Missing", where it returns false.
        bool b = true;
        float f = 99.0f;
        int i = 99;
        EXPECT_EQ(list.GetGameInitValue(c.name, b), c.bFound);
        EXPECT_EQ(list.GetGameInitValue(c.name, f), c.bFound);
        EXPECT_EQ(list.GetGameInitValue(c.name, i), c.bFound);
        EXPECT_EQ(b, c.boolValue);
        EXPECT_EQ(f, c.floatValue);
        EXPECT_EQ(i, c.intValue);
    }
}

TEST(GameVariantListReads, OtherTypesAreNotRead) {
    GameVariantList list;
    list.SetGameValue("Value", Json(3.0f));
    double d = 5.0;
    std::string s = "kept?";
    EXPECT_FALSE(list.GetGameInitValue("Value", d));
    EXPECT_FALSE(list.GetGameInitValue("Value", s));
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(s, "");
}

TEST(GameVariantListWrites, TypedValuesBecomeJsonOfTheirKind) {
    GameVariantList list;
    list.SetGameValue("Flag", true);
    list.SetGameValue("Speed", 12.5f);
    list.SetGameValue("Lives", 3);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.Find("Flag")->is_boolean());
    EXPECT_EQ(*list.Find("Speed"), Json(12.5f));
    EXPECT_TRUE(list.Find("Lives")->is_number_float()) << "ints are stored as float numbers";
    EXPECT_EQ(list.Find("Lives")->get<float>(), 3.0f);
    // Find by name and Find by hash must reach the same stored entry, so the pointers are
    // compared, not the values.
    EXPECT_EQ(list.Find(GameUtils::FNV32Hash("Lives")), list.Find("Lives"));

    list.SetGameValue("Lives", 4); // replaces, does not add
    EXPECT_EQ(list.Count(), 3u);
    int lives = 0;
    EXPECT_TRUE(list.GetGameInitValue("Lives", lives));
    EXPECT_EQ(lives, 4);
}

TEST(GameVariantListWrites, UnsupportedTypeStoresNullWithAWarning) {
    GameVariantList list;
    Engine::LogCapture capture;
    list.SetGameValue("Ratio", 0.5); // a double, not a float
    ASSERT_NE(list.Find("Ratio"), nullptr);
    EXPECT_TRUE(list.Find("Ratio")->is_null());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "SetGameValue given an unsupported type, stored null: Ratio"));
}

TEST(GameVariantListWrites, JsonValuesAreStoredAsGiven) {
    GameVariantList list;
    Json object = Json::object();
    object["nested"] = 1;
    list.SetGameValue("Object", object); // a non-const Json picks the JSON overload
    list.SetGameValue("Text", Json("hello"));
    EXPECT_EQ(*list.Find("Object"), object);
    EXPECT_EQ(*list.Find("Text"), Json("hello"));
}

TEST(GameVariantListWrites, NamesThatHashAlikeShareOneEntry) {
    // The rest means something only while these two names collide, so a change of hash function
    // stops the test here.
    ASSERT_EQ(GameUtils::FNV32Hash("costarring"), GameUtils::FNV32Hash("liquid"));
    GameVariantList list;
    list.SetGameValue("costarring", 1);
    list.SetGameValue("liquid", 2);
    EXPECT_EQ(list.Count(), 1u);
    int value = 0;
    EXPECT_TRUE(list.GetGameInitValue("costarring", value));
    // The second write replaced the first, so the first name now reads 2. New value names must
    // therefore not collide with those in use.
    EXPECT_EQ(value, 2);
}

TEST(GameVariantListReset, KeptKeysStayAndOtherNumbersAndBooleansBecomeZero) {
    GameVariantList list;
    list.SetGameValue("Lives", 3);
    list.SetGameValue("Score", 1500);
    list.SetGameValue("Distance", 812.5f);
    list.SetGameValue("Tutorial", true);
    list.SetGameValue("PlayerCoinBank", Json(std::int64_t{250}));
    list.SetGameValue("Name", Json("Ada"));
    list.SetGameValue("List", Json::array({1, 2}));

    // Resetting takes the hashes of the kept names, not the names. Here Score goes from 1500 to 0
    // while Lives stays 3.
    list.ResetValues({GameUtils::FNV32Hash("Lives")});

    struct Case { const char* name; Json expected; };
    const Case cases[] = {
        {"Lives", Json(3.0f)},
        {"Score", Json(0.0f)},
        {"Distance", Json(0.0f)},
        {"Tutorial", Json(false)},
        {"PlayerCoinBank", Json(std::int64_t{0})},
        {"Name", Json("Ada")},
        {"List", Json::array({1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(list.Find(c.name), nullptr);
        EXPECT_EQ(*list.Find(c.name), c.expected);
        // The type is compared as well, because the JSON numbers 0 and 0.0 compare equal:
        // PlayerCoinBank must stay an integer and Score a float.
        EXPECT_EQ(list.Find(c.name)->type(), c.expected.type());
    }
    EXPECT_EQ(list.Count(), 7u);
}

TEST(GameVariantListReset, ShouldResetItemLooksInTheList) {
    const std::vector<std::uint32_t> keep = {GameUtils::FNV32Hash("Lives"), GameUtils::FNV32Hash("Coins")};
    EXPECT_FALSE(GameVariantList::ShouldResetItem(GameUtils::FNV32Hash("Coins"), keep));
    EXPECT_TRUE(GameVariantList::ShouldResetItem(GameUtils::FNV32Hash("Score"), keep));
    EXPECT_TRUE(GameVariantList::ShouldResetItem(GameUtils::FNV32Hash("Score"), {}));
}

TEST(GameVariantListIteration, VisitsEveryEntryByKey) {
    GameVariantList list;
    list.SetGameValue("A", 1);
    list.SetGameValue("B", 2);
    list.SetGameValue("C", 3);
    float sum = 0.0f;
    std::uint32_t previous = 0;
    for (const auto& [key, value] : list) {
        // Keys are hashes, so the order is by hash and not by name or insertion. Starting from 0,
        // the lowest unsigned value, lets the first entry pass.
        EXPECT_GE(key, previous);
        previous = key;
        sum += value.get<float>();
    }
    EXPECT_EQ(sum, 6.0f);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}
