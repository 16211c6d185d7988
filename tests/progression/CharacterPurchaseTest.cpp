// Buying characters and choosing among them: which characters may be ridden,
// what a stored choice falls back to, and the purchase that pays from the coin
// bank and stores the bank and the unlock list in one save.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/AssetLoader.h"
#include "engine/resources/Json.h"
#include "platform/RecordingDataFolder.h"
#include "progression/CharacterRoster.h"
#include "run/GameMetrics.h"

namespace {

using Frostrun::AssetLoader;
using Frostrun::CharacterRoster;
using Frostrun::GameMetrics;
using Frostrun::Guid;
using Frostrun::UnlockList;
using C = GameMetrics::MetricContainer;
using Result = GameMetrics::PurchaseResult;

// These values must stay equal to the avatarguid texts in the catalogue below, or the tests would
// ask for characters it does not have. Rarov has no lock type there and so counts as free.
const Guid RAROV = *Guid::Parse("240355c3-f38a-43bf-8f60-506a7b1ede03");
const Guid VIRIRA = *Guid::Parse("3fb278fd-6784-453e-9c11-71046926fc4b");
const Guid BARGAIN = *Guid::Parse("0b0b0b0b-1111-4222-8333-444444444444"); // a negative price in the data
const Guid NUBBIN = *Guid::Parse("aee6dae9-c1aa-48da-98e4-cf7351652e5b");
const Guid PLACEHOLDER = *Guid::Parse(CharacterRoster::LOCKED_GUID);
// Well formed but absent from the catalogue, so lookups reach the not-found path and not a parse
// failure.
const Guid UNKNOWN = *Guid::Parse("ffffffff-0000-4000-8000-000000000001");

// Nubbin comes first in the file but last by sort order.
const char* CATALOGUE = R"([
  {"assetname": "Nubbin", "isavatar": true, "sortorder": 5, "avatarguid": "aee6dae9-c1aa-48da-98e4-cf7351652e5b",
   "locktype": "LOCK_WITH_COINS", "unlockcost": 100},
  {"assetname": "Rarov", "isavatar": true, "sortorder": 1, "avatarguid": "240355c3-f38a-43bf-8f60-506a7b1ede03"},
  {"assetname": "Virira", "isavatar": true, "sortorder": 2, "avatarguid": "3fb278fd-6784-453e-9c11-71046926fc4b",
   "locktype": "LOCK_WITH_COINS", "unlockcost": 2500},
  {"assetname": "Bargain", "isavatar": true, "sortorder": 3, "avatarguid": "0b0b0b0b-1111-4222-8333-444444444444",
   "locktype": "LOCK_WITH_COINS", "unlockcost": -50},
  {"assetname": "Locked", "isavatar": true, "sortorder": 99, "avatarguid": "284374b2-201b-4bba-b53a-6ae837de3944"}
])";

// The catalogue and a metrics store over an in-memory data folder, wired as the game wires them.
class CharacterShop : public ::testing::Test {
protected:
    // The count of five guards the later tests: an entry dropped while loading would otherwise
    // show up as a confusing availability or price failure.
    void SetUp() override {
        std::optional<Engine::Json> json = Engine::JsonReader::Parse(CATALOGUE).value;
        ASSERT_TRUE(json.has_value());
        catalogue.LoadFromJSON(&*json);
        ASSERT_EQ(catalogue.AvatarList().size(), 5u);
        metrics = MakeMetrics();
    }

    // Each call stands for a game launch. The new store starts without loaded data but uses the
    // same folder, so what an earlier store saved can be read back with LoadUserMetrics.
    std::unique_ptr<GameMetrics> MakeMetrics() {
        auto m = std::make_unique<GameMetrics>(&folder, nullptr);
        // Only the character lookup is filled in; the other two sources stay empty because these
        // tests buy nothing but characters.
        m->SetUnlockSources(UnlockList::Sources{
            {},
            [this](const Guid& guid) -> std::optional<UnlockList::CharacterLock> {
                const Frostrun::CharAssetInfo* info = nullptr;
                // No value means the catalogue does not know the character, and the purchase then
                // answers NotForSale.
                if (!catalogue.GetAvatarByGuid(guid, info) || !info) return std::nullopt;
                // The cost is passed on as the catalogue has it, so Bargain's -50 reaches the
                // purchase code, which has to deal with it.
                return UnlockList::CharacterLock{info->mLockType == Frostrun::AssetLockType::LOCK_WITH_COINS,
                                                 info->mUnlockCostCoins};
            },
            {}});
        return m;
    }

    int Bank() const { return metrics->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK); }
    void SetBank(int coins) { metrics->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, coins); }
    // Built anew from the current unlock list at each call, so a test unlocks characters first and
    // then asks for the roster.
    CharacterRoster Roster() const { return CharacterRoster(catalogue, metrics->UnlockedCharacters()); }
    // Counts the recorded calls that begin with "write metrics.bin"; rfind with position 0 is a
    // prefix test and adds 0 or 1. The total covers the whole life of the fixture, so a test with
    // several steps compares before and after.
    int SaveWrites() const {
        int n = 0;
        for (const std::string& call : folder.calls) n += call.rfind("write metrics.bin", 0) == 0;
        return n;
    }

    // Members are destroyed in reverse order, so the store goes before the folder and catalogue it
    // points to. Keep it declared after them.
    AssetLoader catalogue;
    FrostrunTest::RecordingDataFolder folder;
    std::unique_ptr<GameMetrics> metrics;
};

TEST_F(CharacterShop, CarouselOrderAvailabilityAndPrice) {
    std::vector<Guid> order;
    for (const Frostrun::CharAssetInfo* info : Roster().SortedCharacters()) order.push_back(info->mCharGuid);
    // Sort orders 1, 2, 3, 5 and 99 decide, not the order in the file. Locked characters and the
    // placeholder are listed as well.
    EXPECT_EQ(order, (std::vector<Guid>{RAROV, VIRIRA, BARGAIN, NUBBIN, PLACEHOLDER}));

    // Nubbin must be unlocked before the roster below is made; it is the one row that is
    // coin-locked yet available.
    metrics->UnlockedCharacters().AddToUnlockList(NUBBIN);
    struct Case { const char* name; Guid guid; bool bAvailable; bool bNeedsPurchase; };
    const Case cases[] = {
        {"free", RAROV, true, false},
        {"coin-locked, not bought", VIRIRA, false, true},
        {"coin-locked, bought", NUBBIN, true, false},
        {"the placeholder is never ridden nor sold", PLACEHOLDER, false, false},
        {"not in the catalogue", UNKNOWN, false, false},
    };
    const CharacterRoster roster = Roster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roster.IsAvailable(c.guid), c.bAvailable);
        EXPECT_EQ(roster.NeedsPurchase(c.guid), c.bNeedsPurchase);
    }
    EXPECT_EQ(CharacterRoster::PriceOf(*roster.Find(VIRIRA)), 2500);
    EXPECT_EQ(CharacterRoster::PriceOf(*roster.Find(BARGAIN)), 0); // never a pay-out
}

// Nubbin is unlocked and first in the file, so a fallback to Rarov shows that "first" means the
// lowest sort order among the available characters.
TEST_F(CharacterShop, StoredChoiceFallsBackToTheFirstAvailable) {
    metrics->UnlockedCharacters().AddToUnlockList(NUBBIN);
    struct Case { const char* name; std::optional<Guid> stored; Guid expected; };
    const Case cases[] = {
        {"a bought character is kept", NUBBIN, NUBBIN},
        {"a free character is kept", RAROV, RAROV},
        {"a locked character falls back", VIRIRA, RAROV},
        {"the placeholder falls back", PLACEHOLDER, RAROV},
        {"an unknown character falls back", UNKNOWN, RAROV},
        {"no stored choice", std::nullopt, RAROV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Roster().ResolveChoice(c.stored), std::optional<Guid>(c.expected));
    }
}

// With nothing to fall back to, the result is empty and callers have to handle that.
TEST(CharacterRosterEmpty, NoCharacterNoChoice) {
    AssetLoader empty;
    UnlockList unlocks;
    EXPECT_EQ(CharacterRoster(empty, unlocks).ResolveChoice(std::nullopt), std::nullopt);
}

// Each row sets its own bank and ownership, makes one purchase and checks the answer, the coins,
// the unlock list and the number of saves together.
TEST_F(CharacterShop, PurchasesPayOnlyWhatTheyShould) {
    struct Case {
        const char* name;
        Guid guid;
        int bank;
        bool bOwnedBefore;
        Result expected;
        int bankAfter;
        bool bUnlockedAfter;
    };
    const Case cases[] = {
        {"exactly the price leaves 0 coins", VIRIRA, 2500, false, Result::Bought, 0, true},
        {"more than the price", VIRIRA, 2600, false, Result::Bought, 100, true},
        {"one coin short changes nothing", VIRIRA, 2499, false, Result::NotEnoughCoins, 2499, false},
        {"an owned character is refused and charges nothing", NUBBIN, 5000, true, Result::AlreadyOwned, 5000, true},
        {"a free character is not for sale", RAROV, 5000, false, Result::NotForSale, 5000, false},
        {"the placeholder is not for sale", PLACEHOLDER, 5000, false, Result::NotForSale, 5000, false},
        {"an unknown character is not for sale", UNKNOWN, 5000, false, Result::NotForSale, 5000, false},
        {"a negative price never adds coins", BARGAIN, 40, false, Result::Bought, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Virira is bought in the first row and tried again in the next two, so the unlocks must
        // be cleared or those rows would answer AlreadyOwned.
        metrics->UnlockedCharacters().ResetUnlocks();
        if (c.bOwnedBefore) metrics->UnlockedCharacters().AddToUnlockList(c.guid);
        SetBank(c.bank);
        // Both counts are taken after the row's setup, so the differences below come from the
        // purchase alone.
        const std::size_t listBefore = metrics->UnlockedCharacters().UnlockedCharacterGuidList().size();
        const int writesBefore = SaveWrites();
        EXPECT_EQ(metrics->UnlockCharacterWithCoins(c.guid), c.expected);
        EXPECT_EQ(Bank(), c.bankAfter);
        // This asks about the unlock list, not about who may be ridden: free Rarov reads false
        // here although the roster calls him available.
        EXPECT_EQ(metrics->UnlockedCharacters().IsUnLocked(c.guid), c.bUnlockedAfter);
        const bool bBought = c.expected == Result::Bought;
        // The size check also catches a second entry for a character that is already owned.
        EXPECT_EQ(metrics->UnlockedCharacters().UnlockedCharacterGuidList().size(), listBefore + (bBought ? 1 : 0));
        EXPECT_EQ(SaveWrites() - writesBefore, bBought ? 1 : 0); // a refusal saves nothing
    }
}

TEST_F(CharacterShop, APurchaseSurvivesARelaunchInOneSave) {
    SetBank(2500);
    ASSERT_EQ(metrics->UnlockCharacterWithCoins(VIRIRA), Result::Bought);
    EXPECT_EQ(SaveWrites(), 1); // bank and unlock list in the same write

    metrics = MakeMetrics(); // the next launch reads the file
    EXPECT_EQ(Bank(), 0);
    // A new store knows nothing until it loads. The bank reads 0 before and after loading, so the
    // unlock is what proves that the file was read.
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
    metrics->LoadUserMetrics();
    EXPECT_EQ(Bank(), 0);
    EXPECT_TRUE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
    EXPECT_TRUE(Roster().IsAvailable(VIRIRA));
}

// Coins and unlock change in memory before the outcome of the save is known, so a failed write has
// to undo both.
TEST_F(CharacterShop, AFailedSaveTakesThePurchaseBack) {
    SetBank(3000);
    // Puts a good file with 3000 coins in place first, so the relaunch below has an earlier state
    // to return to.
    ASSERT_TRUE(metrics->SaveUserMetrics());
    folder.FailWritesTo("metrics.bin");
    EXPECT_EQ(metrics->UnlockCharacterWithCoins(VIRIRA), Result::NotSaved);
    EXPECT_EQ(Bank(), 3000);
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));

    folder.StopFailing();
    metrics = MakeMetrics();
    metrics->LoadUserMetrics();
    EXPECT_EQ(Bank(), 3000); // the stored file still has the coins and no purchase
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
}

} // namespace
