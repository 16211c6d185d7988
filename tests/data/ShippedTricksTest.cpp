// The shipped trick list as the player meets it: every combination's name is
// a localization key with a text in all six languages, and the list loads
// whole, from single spins to four-spin chains.
#include <gtest/gtest.h>

#include <set>

#include "data/ShippedData.h"
#include "engine/core/Log.h"
#include "rider/TrickSequenceManager.h"

using Engine::Json;
using Engine::JsonReader;
using namespace ShippedData;

TEST(ShippedTricks, EveryNameIsShownInEveryLanguage) {
    const Json doc = Load("tricks.json");
    for (const Json& trick : doc) {
        const std::string name = StringMember(trick, "name");
        SCOPED_TRACE(name);
        EXPECT_EQ(name.rfind("trick_", 0), 0u) << "trick names are keys of their own kind";
        EXPECT_TRUE(HasLocalizedText(name));
    }
}

TEST(ShippedTricks, TheWholeListLoadsWithCombinationsOfEveryLength) {
    const Json doc = Load("tricks.json");
    Engine::LogCapture capture;
    Frostrun::TrickSequenceManager list;
    list.LoadTrickSequenceDB(&doc);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(list.TrickList().size(), doc.size()) << "nothing dropped or shadowed";
    std::set<int> lengths;
    int combos = 0;
    for (const auto& [value, trick] : list.TrickList()) {
        lengths.insert(trick.mTrickCount);
        if (trick.mTrickCount > 1) ++combos;
    }
    EXPECT_EQ(lengths, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(combos, 12) << "the chains a player can learn";
}
