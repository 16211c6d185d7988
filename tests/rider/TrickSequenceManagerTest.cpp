/*
 * Feeds small JSON trick lists to a TrickSequenceManager, checks which entries come out and under
 * which packed key, then matches recorded spin sequences against them, both by copy and in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "rider/TrickSequenceManager.h"

using Engine::Json;
using Frostrun::TrickDirection;
using Frostrun::TrickMetaData;
using Frostrun::TrickSequence;
using Frostrun::TrickSequenceManager;

TEST(TrickListLoad, KeysNamesScoresAndDuplicates) {
    Json json = Json::array({
        Json{{"d0", "LEFT"}, {"d1", "RIGHT"}, {"name", "Helicopter"}, {"score", 300.9f}},
        Json{{"name", "no spins, skipped"}, {"score", 5}},
        Json{{"d0", "LEFT"}, {"d1", "RIGHT"}, {"name", "duplicate"}, {"score", 1}},
        Json{{"d1", "UP"}, {"d3", "DOWN"}}, // missing keys are left out
    });
    TrickSequenceManager tricks;
    tricks.LoadTrickSequenceDB(&json);
    ASSERT_EQ(tricks.TrickList().size(), 2u);
    // A spin takes four bits, LEFT 1, RIGHT 2, UP 4 and DOWN 8, with the latest spin lowest, so
    // LEFT then RIGHT is 0x12. The third element packs to the same key, and the first one loaded
    // stays.
    const TrickMetaData& heli = tricks.TrickList().at(0x12u);
    EXPECT_EQ(heli.mName, "Helicopter");
    // The score loses its fraction on loading: 300.9 becomes 300.
    EXPECT_EQ(heli.mScore, 300.0f);
    EXPECT_EQ(heli.mTrickCount, 2);
    // UP then DOWN pack to 0x48 with the gaps at d0 and d2 closed up.
    const TrickMetaData& flips = tricks.TrickList().at(0x48u);
    EXPECT_EQ(flips.mName, "unknown trick");
    EXPECT_EQ(flips.mScore, 0.0f);
}

TEST(TrickListLoad, UnknownDirectionStopsAndNullIsReported) {
    Engine::LogCapture capture;
    Json json = Json::array({Json{{"d0", "UP"}}, Json{{"d0", "left"}}, Json{{"d0", "DOWN"}}});
    TrickSequenceManager tricks;
    tricks.LoadTrickSequenceDB(&json);
    // Direction names are case sensitive, so "left" ends the load. The UP before it stays, and the
    // valid DOWN after it is not reached.
    EXPECT_EQ(tricks.TrickList().size(), 1u);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error,
                                 "LoadTrickSequenceDB: unknown trick direction, loading stopped at element 1"));
    tricks.LoadTrickSequenceDB(nullptr);
    // A null list still drops what the earlier load left behind.
    EXPECT_TRUE(tricks.TrickList().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadTrickSequenceDB recieved invalid JSON object"));
}

TEST(TrickListLookup, MatchesTheLastFourSpins) {
    Json json = Json::array({Json{{"d0", "LEFT"}, {"d1", "RIGHT"}, {"d2", "UP"}, {"d3", "DOWN"}, {"score", 500}}});
    TrickSequenceManager tricks;
    tricks.LoadTrickSequenceDB(&json);
    TrickSequence six;
    for (TrickDirection d : {TrickDirection::UP, TrickDirection::UP, TrickDirection::LEFT, TrickDirection::RIGHT,
                             TrickDirection::UP, TrickDirection::DOWN})
        six.AddToSequence(d);
    TrickMetaData found;
    // The six spins pack to 0x441248. The low 16 bits, 0x1248, are the stored key, so the two
    // oldest UPs do not spoil the match.
    ASSERT_TRUE(tricks.LookupTrick(six, found));
    EXPECT_EQ(found.mScore, 500.0f);
    TrickSequence other;
    other.AddToSequence(TrickDirection::LEFT);
    EXPECT_FALSE(tricks.LookupTrick(other, found));
    // The in-place lookup finds the same entry of the list, and nothing for the other.
    const TrickMetaData* inPlace = tricks.FindTrick(six);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(inPlace->mScore, 500.0f);
    EXPECT_EQ(inPlace->mName, found.mName);
    EXPECT_EQ(tricks.FindTrick(other), nullptr);
}
