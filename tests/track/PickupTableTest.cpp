/*
 * Checks how a PickupTable takes names and chances from JSON and how it turns a number into a
 * pickup name. The tests load small tables, then read the items back or ask for a selection. A
 * chosen number and a random draw both fall back to Coin when no entry matches.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "track/PickupTable.h"

using Engine::Json;
using Frostrun::PickupTable;

TEST(PickupTableLoad, MembersAndDefaults) {
    Json json = Json::array({Json{{"pickupitem", "Life"}, {"chance", 0.25f}}, Json{{"pickupitem", 3}},
                             Json{{"chance", "half"}}});
    PickupTable table;
    table.LoadPickupTable(&json);
    ASSERT_EQ(table.Items().size(), 3u);
    EXPECT_EQ(table.Items()[0].mName, "Life");
    EXPECT_EQ(table.Items()[0].mChance, 0.25f);
    EXPECT_EQ(table.Items()[1].mName, "");
    EXPECT_EQ(table.Items()[1].mChance, 0.0f);
    EXPECT_EQ(table.Items()[2].mChance, 0.0f);
    Engine::LogCapture capture;
    // Loading again replaces the three items, so a null load leaves an empty table.
    table.LoadPickupTable(nullptr);
    EXPECT_TRUE(table.Items().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "PickupTable recieved invalid JSON object"));
}

TEST(PickupTableDraw, SelectionByValue) {
    Json json = Json::array({Json{{"pickupitem", "A"}, {"chance", 0.5f}}, Json{{"pickupitem", "B"}, {"chance", 0.3f}}});
    PickupTable table;
    table.LoadPickupTable(&json);
    struct Case { const char* name; float v; const char* expected; };
    // A spans 0 to 0.5 and B 0.5 to 0.8, with both ends left out: 0.5 belongs to neither.
    const Case cases[] = {{"inside A", 0.2f, "A"}, {"inside B", 0.6f, "B"}, {"beyond the total", 0.9f, "Coin"},
                          {"on the boundary", 0.5f, "Coin"}, {"zero", 0.0f, "Coin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.SelectionFor(c.v), c.expected);
    }
    table.SetSeed(3);
    for (int i = 0; i < 50; ++i) {
        const std::string& drawn = table.RandomSelection();
        EXPECT_TRUE(drawn == "A" || drawn == "B" || drawn == "Coin") << drawn;
    }
}

TEST(PickupTableDraw, EmptyTableGivesTheDefault) {
    PickupTable table;
    EXPECT_EQ(table.RandomSelection(), "Coin");
}
