/*
 * Builds small JSON arrays in memory, loads them into a PointScale and checks both the stored
 * ladders and the values read back. Each array element is one ladder: its "ladderenum" picks the
 * key and its numeric members become the steps in order. Ladders() shows the raw storage, while
 * the length and value getters apply rules of their own, so the tests compare both.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "rider/PointScale.h"

using Engine::Json;
using Frostrun::PointScale;
using L = Frostrun::ScoreLadder;

// Names match in either letter case, 250.8 is cut to 250 and the text member is passed over. A
// ladder without a name is stored under LADDER_NONE, yet its length reads as 0.
TEST(PointLadderLoad, NamesValuesAndSkips) {
    Json json = Json::array({
        Json{{"ladderenum", "ladder_spin"}, {"a", 100}, {"b", 250.8f}, {"note", "x"}, {"c", 500}},
        Json{{"ladderenum", "Ladder_Slalom"}, {"x", 5}},
        Json{{"ladderenum", "SLALOM"}, {"x", 1}},    // not a ladder name: skipped
        Json{{"v", 7}},                              // no name: LADDER_NONE
    });
    PointScale scale;
    scale.LoadPointScale(&json);
    EXPECT_EQ(scale.Ladders().at(L::LADDER_SPIN), (std::vector<int>{100, 250, 500}));
    EXPECT_EQ(scale.Ladders().at(L::LADDER_SLALOM), std::vector<int>{5});
    EXPECT_EQ(scale.Ladders().at(L::LADDER_NONE), std::vector<int>{7});
    EXPECT_EQ(scale.GetPointScaleLength(L::LADDER_NONE), 0);
    EXPECT_EQ(scale.GetPointScaleLength(L::LADDER_SPIN), 3);
    EXPECT_EQ(scale.GetPointScaleLength(L::GIFT_TIME), 0);
}

TEST(PointLadderLoad, ASecondCopyStopsTheLoad) {
    // The capture has to exist before the load whose errors it is to hold.
    Engine::LogCapture capture;
    Json json = Json::array({Json{{"ladderenum", "LADDER_LOGHOP"}, {"a", 10}},
                             Json{{"ladderenum", "ladder_loghop"}, {"a", 99}},
                             Json{{"ladderenum", "GIFT_TIME"}, {"a", 60}}});
    PointScale scale;
    scale.LoadPointScale(&json);
    // The first copy stays, and GIFT_TIME after the duplicate is not reached. Elements are counted
    // from 0 in the message.
    EXPECT_EQ(scale.Ladders().at(L::LADDER_LOGHOP), std::vector<int>{10});
    EXPECT_EQ(scale.GetPointScaleLength(L::GIFT_TIME), 0);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadPointScale: ladder given twice, loading stopped at element 1"));
    scale.LoadPointScale(nullptr);
    // A null load also empties what was loaded before.
    EXPECT_TRUE(scale.Ladders().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadTrickSequenceDB recieved invalid JSON object"));
}

TEST(PointLadderValues, IndexRules) {
    Json json = Json::array({Json{{"ladderenum", "LADDER_SPIN"}, {"a", 100}, {"b", 250}},
                             Json{{"ladderenum", "LADDER_SLALOM"}}, Json{{"v", 7}}});
    PointScale scale;
    scale.LoadPointScale(&json);
    struct Case { const char* name; L ladder; int index; int expected; };
    // An index past the end repeats the last step, so index 2 of {100, 250} gives 250, while a
    // negative index or an empty or absent ladder gives 0.
    const Case cases[] = {
        {"first spin", L::LADDER_SPIN, 0, 100}, {"second", L::LADDER_SPIN, 1, 250},
        {"past the end gives the last", L::LADDER_SPIN, 2, 250}, {"negative index", L::LADDER_SPIN, -1, 0},
        {"empty ladder", L::LADDER_SLALOM, 0, 0}, {"not loaded", L::LADDER_LOGHOP, 0, 0},
        {"LADDER_NONE even when loaded", L::LADDER_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scale.GetPointScaleValue(c.ladder, c.index), c.expected);
    }
}
