/*
 * Loads small JSON documents into a GameInit and reads the values back by key. A document goes
 * through Parse, then LoadGameInit, which takes each entry's "key" and "value" and adds them to a
 * list that later entries and later loads can override. GetGameInitValue then converts the stored
 * value to the type of the variable passed in, and its result says whether the key was found. Bad
 * input is never fatal: it leaves a log line, and the tests capture that line together with what
 * was still loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "toolbox/GameInit.h"

using Engine::Json;
using Engine::JsonReader;
using Frostrun::GameInit;

namespace {

// A failed parse is recorded with EXPECT because the ASSERT macros cannot be used in a function
// that returns a value. The test then goes on with a null document.
Json Parse(const char* text) {
    auto result = JsonReader::Parse(text);
    EXPECT_TRUE(result.value) << result.error;
    return result.value.value_or(Json());
}

} // namespace

TEST(GameInitLoad, LaterEntriesOverrideEarlierOnes) {
    Json doc = Parse(R"([{"key": "CoinsPerSpin", "value": 150},
                         {"key": "ShieldEffectDuration", "value": 4.5},
                         {"key": "CoinsPerSpin", "value": 250}])");
    GameInit init;
    init.LoadGameInit(&doc);
    int coins = 0;
    float shield = 0.0f;
    EXPECT_TRUE(init.GetGameInitValue("CoinsPerSpin", coins));
    EXPECT_EQ(coins, 250);
    EXPECT_TRUE(init.GetGameInitValue("ShieldEffectDuration", shield));
    EXPECT_EQ(shield, 4.5f);
    // Three entries but two values: the repeated key replaced its earlier value and did not add a
    // second one.
    EXPECT_EQ(init.Values().Count(), 2u);
}

// The result reports that the key exists, not that its kind fits. Text read as an int writes 0
// over whatever the caller had, so a default placed in the variable is lost even though the call
// returns true.
TEST(GameInitLoad, WrongKindGivesTrueWithZero) {
    Json doc = Parse(R"([{"key": "NumberOfSecondChances", "value": "2"}])");
    GameInit init;
    init.LoadGameInit(&doc);
    int chances = 3;
    EXPECT_TRUE(init.GetGameInitValue("NumberOfSecondChances", chances));
    EXPECT_EQ(chances, 0) << "no second chance, not the default 3";
}

// The member names "first" and "second" play no part; the lookup uses the "key" inside each
// member. Reading 210.9 as an int cuts off the fraction and gives 210, not 211.
TEST(GameInitLoad, ObjectMembersAreTakenLikeArrayElements) {
    Json doc = Parse(R"({"first": {"key": "PerfectSlalomBonus", "value": 120},
                         "second": {"key": "ExtraSpinScore", "value": 210.9}})");
    GameInit init;
    init.LoadGameInit(&doc);
    int bonus = 0;
    int extra = 0;
    EXPECT_TRUE(init.GetGameInitValue("PerfectSlalomBonus", bonus));
    EXPECT_TRUE(init.GetGameInitValue("ExtraSpinScore", extra));
    EXPECT_EQ(bonus, 120);
    EXPECT_EQ(extra, 210);
}

TEST(GameInitLoad, ASecondLoadAddsToTheValues) {
    Json first = Parse(R"([{"key": "CoinsPerSpin", "value": 150}, {"key": "DifficultyStartDist", "value": 40}])");
    Json second = Parse(R"([{"key": "CoinsPerSpin", "value": 175}])");
    GameInit init;
    init.LoadGameInit(&first);
    // Loading does not clear what is there: 150 becomes 175, and the distance of 40 from the first
    // document remains.
    init.LoadGameInit(&second);
    int coins = 0;
    int distance = 0;
    EXPECT_TRUE(init.GetGameInitValue("CoinsPerSpin", coins));
    EXPECT_TRUE(init.GetGameInitValue("DifficultyStartDist", distance));
    EXPECT_EQ(coins, 175);
    EXPECT_EQ(distance, 40);
}

TEST(GameInitLoad, MissingDocumentLogsAndLeavesTheListEmpty) {
    GameInit init;
    Engine::LogCapture capture;
    init.LoadGameInit(nullptr);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadGameInit recieved invalid JSON object"));
    int coins = 200;
    EXPECT_FALSE(init.GetGameInitValue("CoinsPerSpin", coins));
    EXPECT_EQ(init.Values().Count(), 0u);
}

TEST(GameInitLoad, MalformedEntriesAreSkippedAndTheRestLoad) {
    struct Case { const char* name; const char* entry; const char* warning; };
    // Entries are numbered from 0, so the bad one in the middle is entry 1. It is named by that
    // number when no key can be read, and by its key when only the value is missing.
    const Case cases[] = {
        {"no key", R"({"value": 5})", "Game-init entry skipped, no string \"key\": entry 1"},
        {"key not a string", R"({"key": 12, "value": 5})", "Game-init entry skipped, no string \"key\": entry 1"},
        {"no value", R"({"key": "CoinPriceSecondChance"})", "Game-init entry skipped, no \"value\": CoinPriceSecondChance"},
        {"not an object", R"([1, 2])", "Game-init entry skipped, no string \"key\": entry 1"},
        {"bare number", R"(7)", "Game-init entry skipped, no string \"key\": entry 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad entry sits between two good ones, so the shield value shows that loading went on
        // past it.
        std::string text = std::string(R"([{"key": "CoinsPerSpin", "value": 150}, )") + c.entry +
                           R"(, {"key": "ShieldEffectDuration", "value": 3.0}])";
        Json doc = Parse(text.c_str());
        GameInit init;
        Engine::LogCapture capture;
        init.LoadGameInit(&doc);
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, c.warning));
        // One bad entry gives one warning; a number or an array does not also complain about its
        // missing value.
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1);
        EXPECT_EQ(init.Values().Count(), 2u);
        float shield = 0.0f;
        EXPECT_TRUE(init.GetGameInitValue("ShieldEffectDuration", shield));
        EXPECT_EQ(shield, 3.0f);
    }
}

TEST(GameInitLoad, AnyJsonValueIsStored) {
    Json doc = Parse(R"([{"key": "Flag", "value": true}, {"key": "Nothing", "value": null},
                         {"key": "Prices", "value": [1, 2]}])");
    GameInit init;
    init.LoadGameInit(&doc);
    bool flag = false;
    EXPECT_TRUE(init.GetGameInitValue("Flag", flag));
    EXPECT_TRUE(flag);
    // A JSON null is stored like any other value. Find gives a pointer to it, and a null pointer
    // would mean that the key is absent.
    ASSERT_NE(init.Values().Find("Nothing"), nullptr);
    EXPECT_TRUE(init.Values().Find("Nothing")->is_null());
    EXPECT_EQ(*init.Values().Find("Prices"), Json::array({1, 2}));
}
