/*
 * Checks how an unlock list is read from stored JSON, written back, and consulted when a character
 * is bought or selected. Reading accepts an old list of integers, converted through the character
 * catalogue, or a list of GUID strings, which wins whenever it is readable. Writing produces the
 * GUID form alone, so old data is converted by one read and write. The price rule is tested
 * through GameMetrics, which holds the coin bank, while the other rules use lists built directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "progression/UnlockList.h"
#include "run/GameMetrics.h"
#include "run/MetricsFixtures.h"

using Engine::Json;
using Frostrun::Guid;
using Frostrun::UnlockList;
using FrostrunTest::FLIP_GUID;
using FrostrunTest::PANDA_SKI_GUID;
using FrostrunTest::RAROV_GUID;

TEST(UnlockListRead, StoredFormsAndTheirPriority) {
    const Guid unknown = *Guid::Parse("ffffffff-0000-0000-0000-000000000001");
    struct Case { const char* name; Json info; std::vector<Guid> expected; };
    // An unknown integer costs only itself: 7, 99, 14 gives two characters. An element of the
    // wrong type costs the whole list, so 7 next to 1.5 gives none.
    const Case cases[] = {
        {"old enums convert in order, unknown values dropped",
         Json{{"mUnlockedCharacterList", {7, 99, 14}}}, {FLIP_GUID, PANDA_SKI_GUID}},
        {"both members: the GUID list wins",
         Json{{"mUnlockedCharacterList", {7}}, {"mUnlockedCharacterGuidList", {RAROV_GUID.ToString()}}}, {RAROV_GUID}},
        {"GUID list keeps duplicates and characters the catalogue lacks",
         Json{{"mUnlockedCharacterGuidList", {FLIP_GUID.ToString(), FLIP_GUID.ToString(), unknown.ToString()}}},
         {FLIP_GUID, FLIP_GUID, unknown}},
        {"an unreadable GUID list leaves the converted one",
         Json{{"mUnlockedCharacterList", {14}}, {"mUnlockedCharacterGuidList", {"not-a-guid"}}}, {PANDA_SKI_GUID}},
        {"an unreadable enum list counts as absent", Json{{"mUnlockedCharacterList", "seven"}}, {}},
        {"enum list with a non-integer counts as absent", Json{{"mUnlockedCharacterList", {7, 1.5f}}}, {}},
        {"neither member", Json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockList list = UnlockList::FromSerialized(&c.info, FrostrunTest::FixtureCatalogue());
        EXPECT_EQ(list.UnlockedCharacterGuidList(), c.expected);
        // Converted integers end up in the GUID list only; the old list stays empty whichever form
        // was read.
        EXPECT_TRUE(list.UnlockedCharacterList().empty());
    }
}

TEST(UnlockListRead, NullInfoIsAnArgumentError) {
    // The capture has to exist before the call, or the message would be missed.
    Engine::LogCapture capture;
    UnlockList list = UnlockList::FromSerialized(nullptr, {});
    EXPECT_TRUE(list.UnlockedCharacterGuidList().empty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "UnlockList: argument null: info"));
}

TEST(UnlockListRead, WritesOnlyTheGuidList) {
    UnlockList list;
    list.AddToUnlockList(PANDA_SKI_GUID);
    Json written = list.Serialize();
    EXPECT_EQ(written, (Json{{"mUnlockedCharacterGuidList", {PANDA_SKI_GUID.ToString()}}}));
    // Reading back with an empty catalogue works because GUIDs are taken as stored, without a
    // look-up.
    EXPECT_EQ(UnlockList::FromSerialized(&written, {}).UnlockedCharacterGuidList(), std::vector<Guid>{PANDA_SKI_GUID});
}

TEST(UnlockListRules, CanUnlockAtExactlyThePrice) {
    using Frostrun::GameMetrics;
    using C = GameMetrics::MetricContainer;
    GameMetrics metrics(nullptr, nullptr);
    metrics.SetUnlockSources(FrostrunTest::FixtureCatalogue());
    // The list belongs to metrics and is fetched once. Each bank value set in the loop is visible
    // through it, so CanUnlock reads the current balance.
    const UnlockList& list = metrics.UnlockedCharacters();
    struct Case { const char* name; Guid guid; int bank; bool bCan; };
    // The price itself is enough: with a price of 500, a bank of 499 fails and 500 passes. Free
    // and unknown characters are refused at any of these balances.
    const Case cases[] = {
        {"one coin short", FLIP_GUID, 499, false},
        {"exactly the price", FLIP_GUID, 500, true},
        {"more than the price", PANDA_SKI_GUID, 5000, true},
        {"a free character is not bought", RAROV_GUID, 5000, false},
        {"a GUID the catalogue lacks", Guid(), 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        metrics.SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, c.bank);
        EXPECT_EQ(list.CanUnlock(c.guid), c.bCan);
    }
}

TEST(UnlockListRules, AvailabilityAndReset) {
    UnlockList list(FrostrunTest::FixtureCatalogue());
    // IsUnLocked looks for an entry in the list, whereas IsAvailable also accepts free characters
    // that have none.
    EXPECT_TRUE(list.IsAvailable(RAROV_GUID)); // free although never bought
    EXPECT_FALSE(list.IsUnLocked(RAROV_GUID));
    EXPECT_FALSE(list.IsAvailable(FLIP_GUID));
    list.AddToUnlockList(FLIP_GUID);
    EXPECT_TRUE(list.IsAvailable(FLIP_GUID));
    EXPECT_FALSE(list.IsAvailable(Guid())); // not a character
    // The override is set just before the reset to show that ResetUnlocks empties the list but
    // leaves this flag alone.
    list.SetOverrideLock(true);
    list.ResetUnlocks();
    EXPECT_FALSE(list.IsUnLocked(FLIP_GUID));
    EXPECT_TRUE(list.UnlockedCharacterGuidList().empty());
    EXPECT_TRUE(list.OverrideLock());
}
