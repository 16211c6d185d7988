// The asset catalogue: reading both manifests, the defaults and wrong types,
// duplicates, characters, and the look-ups by name, GUID, enum, index and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/AssetLoader.h"
#include "content/ContentTestKit.h"
#include "content/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "toolbox/GameUtils.h"
#include "toolbox/LocalizationDatabase.h"

using Engine::LogLevel;
using Frostrun::AssetInfo;
using Frostrun::AssetLoader;
using Frostrun::AssetLockType;
using Frostrun::AvatarCharacter;
using Frostrun::CharAssetInfo;
using Frostrun::Guid;
using Frostrun::VoiceType;

namespace {

// Both are written in lower case. One manifest below spells RIDER_GUID in capitals and still has
// to compare equal, so parsing must ignore case.
constexpr const char* RIDER_GUID = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";
constexpr const char* OTHER_GUID = "0a0b0c0d-1111-2222-3333-444455556666";

// Uses EXPECT because ASSERT cannot return from a function with a result. Text that does not parse
// marks the test as failed and goes on with the zero GUID.
Guid MakeGuid(const char* text) {
    std::optional<Guid> g = Guid::Parse(text);
    EXPECT_TRUE(g.has_value()) << text;
    return g.value_or(Guid());
}

// Loads text into a fresh catalogue without a pool.
struct Loaded {
    // The document is a local that dies when the constructor returns, so the look-ups made
    // afterwards also show that the catalogue does not depend on it.
    explicit Loaded(std::string_view text) {
        Engine::Json doc = ContentTest::ParseJson(text);
        loader.LoadFromJSON(&doc);
    }
    Engine::LogCapture capture; // declared first: records the load
    AssetLoader loader;
};

// The returned bool is dropped because the pointer tells the same: it is null on a miss.
// Characters count as misses here, since this look-up covers plain templates only.
const AssetInfo* Asset(const AssetLoader& loader, std::string_view name) {
    const AssetInfo* info = nullptr;
    loader.GetAssetByName(name, info);
    return info;
}

} // namespace

// ---- missing or malformed documents ----

TEST(AssetLoaderDocument, MissingOrNonContainerDocumentIsReportedAndChangesNothing) {
    // One good entry is loaded first, so that a bad document which cleared the list would be
    // noticed. An empty catalogue could not show the difference.
    AssetLoader loader;
    Engine::Json first = ContentTest::ParseJson(R"([{"assetname": "Coin", "initialnum": 1}])");
    loader.LoadFromJSON(&first);
    ASSERT_EQ(loader.AssetList().size(), 1u);

    struct Case {
        const char* name;
        // The optional separates a null pointer from a JSON value that is itself null; the loader
        // has to refuse both in the same way.
        std::optional<Engine::Json> doc; // empty: no value at all
    };
    // The string case holds text that would be a valid manifest if parsed. It must be refused as a
    // string, not read a second time.
    const Case cases[] = {
        {"no value", std::nullopt},
        {"json null", Engine::Json()},
        {"number", Engine::Json(5.0f)},
        {"string", Engine::Json("[{\"assetname\": \"Log\"}]")},
        {"boolean", Engine::Json(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        loader.LoadFromJSON(c.doc ? &*c.doc : nullptr);
        EXPECT_TRUE(capture.HasExact(LogLevel::Error, "AssetLoader recieved invalid JSON object"));
        // Exactly one line: the error is not followed by warnings about entries.
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(loader.AssetList().size(), 1u);
        EXPECT_TRUE(loader.AvatarList().empty());
    }
}

TEST(AssetLoaderDocument, EmptyManifestAddsNothingAndLogsNothing) {
    // An empty array is a proper container, so unlike the scalar documents above it is accepted
    // without a word.
    Loaded l("[]");
    EXPECT_TRUE(l.loader.AssetList().empty());
    EXPECT_TRUE(l.loader.AvatarList().empty());
    EXPECT_TRUE(l.capture.Lines().empty());
}

TEST(AssetLoaderDocument, EntriesWithoutANameAreSkippedAndTheRestLoads) {
    Loaded l(R"([
        {"initialnum": 1, "pointvalue": 3},
        5,
        "Coin",
        {"assetname": 12, "initialnum": 1},
        {"assetname": "Log", "initialnum": 1, "pointvalue": 7},
        {"assetname": "Rider", "initialnum": 0, "isavatar": true}
    ])");
    // The four are the object without a name, the bare number, the bare string and the object
    // whose name is a number. The string "Coin" is not taken as a name.
    EXPECT_EQ(l.capture.CountContaining("AssetLoader skipped an entry without assetname"), 4);
    EXPECT_EQ(l.loader.AssetList().size(), 1u);
    ASSERT_NE(Asset(l.loader, "Log"), nullptr);
    EXPECT_EQ(Asset(l.loader, "Log")->mScore, 7);
    EXPECT_EQ(l.loader.AvatarList().size(), 1u);
}

// ---- common keys ----

TEST(AssetLoaderEntries, CommonKeysTheirDefaultsAndWrongTypes) {
    // The cases fill this by position, so the order of the members matters: preload, score, sort
    // order, jump-over score, and only then the depth and the two texts. In the first case {12,
    // 50, 3, 25, 4, ...} the 25 is therefore jumpoverpoints and the 4 is zdepth.
    struct Expected {
        int preload = 0, score = 0, sortOrder = 0, jumpOverScore = 0;
        // Optional because a missing zdepth must stay distinct from any number that was given,
        // including zero and negative ones.
        std::optional<int> zDepth;
        std::string locString, jumpOverText;
    };
    struct Case {
        const char* name;
        const char* entry; // members after "assetname": "Item"
        Expected expected;
    };
    // Truncation is toward zero, so -7.8 becomes -7 where rounding down would give -8. A value of
    // the wrong type is never converted: "50" as text leaves the score at 0.
    const Case cases[] = {
        {"every key",
         R"("initialnum": 12, "pointvalue": 50, "sortorder": 3, "zdepth": 4, "locstring": "ui_coin",
            "jumpoverpoints": 25, "jumpovertext": "ui_jump_log")",
         {12, 50, 3, 25, 4, "ui_coin", "ui_jump_log"}},
        {"only initialnum", R"("initialnum": 2)", {2, 0, 0, 0, std::nullopt, "", ""}},
        {"numbers are truncated toward zero", R"("initialnum": 3.9, "pointvalue": -7.8, "sortorder": 1.5,
            "zdepth": 2.9, "jumpoverpoints": 9.99)",
         {3, -7, 1, 9, 2, "", ""}},
        {"zdepth 0 and below are still stored", R"("initialnum": 1, "zdepth": -3)", {1, 0, 0, 0, -3, "", ""}},
        {"wrong types keep the defaults",
         R"("initialnum": 1, "pointvalue": "50", "sortorder": true, "zdepth": "4", "locstring": 7,
            "jumpoverpoints": "25", "jumpovertext": 3)",
         {1, 0, 0, 0, std::nullopt, "", ""}},
        {"initialnum present but not a number counts 0", R"("initialnum": "12")", {0, 0, 0, 0, std::nullopt, "", ""}},
        {"character keys on a plain entry are not read", R"("initialnum": 1, "unlockcost": 500, "scale": 2)",
         {1, 0, 0, 0, std::nullopt, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comma after the name is fixed, so each entry must supply at least one member or the
        // text would not be valid JSON.
        Loaded l(std::string(R"([{"assetname": "Item", )") + c.entry + "}]");
        const AssetInfo* info = Asset(l.loader, "Item");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mPrefabName, "Item");
        EXPECT_EQ(info->mPreloadNum, c.expected.preload);
        EXPECT_EQ(info->mScore, c.expected.score);
        EXPECT_EQ(info->mSortOrder, c.expected.sortOrder);
        EXPECT_EQ(info->mJumpOverScore, c.expected.jumpOverScore);
        EXPECT_EQ(info->mZDepth, c.expected.zDepth);
        EXPECT_EQ(info->mLocString, c.expected.locString);
        EXPECT_EQ(info->mJumpOverText, c.expected.jumpOverText);
        // Wrong types are passed over silently. That holds for "initialnum": "12" as well: the key
        // is present, so the warning about a missing value must not appear even though the count
        // ends up 0.
        EXPECT_EQ(l.capture.Count(LogLevel::Warning), 0);
        EXPECT_EQ(l.capture.Count(LogLevel::Error), 0);
    }
}

TEST(AssetLoaderEntries, MissingInitialNumWarnsAndStillAddsTheEntry) {
    Loaded l(R"([{"assetname": "CoinBig", "pointvalue": 10},
                 {"assetname": "Rider", "isavatar": true, "avatarguid": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"}])");
    // The log text is compared letter by letter, "prefeb" included, so any change to the wording
    // in the loader has to be made here too.
    EXPECT_TRUE(l.capture.HasExact(LogLevel::Warning, "JSON Data missing initialNum value for prefeb CoinBig"));
    EXPECT_TRUE(l.capture.HasExact(LogLevel::Warning, "JSON Data missing initialNum value for prefeb Rider"));
    ASSERT_NE(Asset(l.loader, "CoinBig"), nullptr);
    EXPECT_EQ(Asset(l.loader, "CoinBig")->mPreloadNum, 0);
    EXPECT_EQ(Asset(l.loader, "CoinBig")->mScore, 10);
    ASSERT_EQ(l.loader.AvatarList().size(), 1u);
    EXPECT_EQ(l.loader.AvatarList()[0].mPreloadNum, 0);
}

// The text "true" and the number 1 do not count as true. Such entries are not dropped but load as
// plain templates, which is why A, B and C can be found by name.
TEST(AssetLoaderEntries, IsAvatarMustBeTheBooleanTrue) {
    Loaded l(R"([{"assetname": "A", "initialnum": 0, "isavatar": false},
                 {"assetname": "B", "initialnum": 0, "isavatar": "true"},
                 {"assetname": "C", "initialnum": 0, "isavatar": 1},
                 {"assetname": "D", "initialnum": 0, "isavatar": true}])");
    for (const char* plain : {"A", "B", "C"}) {
        SCOPED_TRACE(plain);
        EXPECT_NE(Asset(l.loader, plain), nullptr);
    }
    EXPECT_EQ(Asset(l.loader, "D"), nullptr) << "a character is only in the avatar list";
    ASSERT_EQ(l.loader.AvatarList().size(), 1u);
    EXPECT_EQ(l.loader.AvatarList()[0].mPrefabName, "D");
}

// ---- duplicates ----

TEST(AssetLoaderDuplicates, FirstEntryWinsWithinAndAcrossManifests) {
    AssetLoader loader;
    Engine::LogCapture capture;
    Engine::Json characters = ContentTest::ParseJson(R"([
        {"assetname": "Coin", "initialnum": 1, "pointvalue": 10},
        {"assetname": "Coin", "initialnum": 9, "pointvalue": 99},
        {"assetname": "Rider", "initialnum": 1, "isavatar": true, "unlockcost": 100},
        {"assetname": "Rider", "initialnum": 1, "isavatar": true, "unlockcost": 999}
    ])");
    Engine::Json levelAssets = ContentTest::ParseJson(R"([
        {"assetname": "Coin", "initialnum": 4, "pointvalue": 44},
        {"assetname": "Rider", "initialnum": 1, "isavatar": true, "unlockcost": 444},
        {"assetname": "Log", "initialnum": 2}
    ])");
    loader.LoadFromJSON(&characters);
    loader.LoadFromJSON(&levelAssets);

    // Each name occurs three times: the first is kept, one repeat follows in the same manifest and
    // one in the second. That makes two warnings for each, and Coin keeps score 10 rather than 99
    // or 44.
    EXPECT_EQ(capture.CountContaining("Asset: Coin is a duplicate asset."), 2);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "Asset: Coin is a duplicate asset."));
    EXPECT_EQ(capture.CountContaining("Character Asset: Rider is a duplicate character asset."), 2);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "Character Asset: Rider is a duplicate character asset."));
    // Coin and Log. The second manifest still adds its new entry after its first two were refused.
    EXPECT_EQ(loader.AssetList().size(), 2u);
    EXPECT_EQ(Asset(loader, "Coin")->mScore, 10);
    EXPECT_EQ(Asset(loader, "Coin")->mPreloadNum, 1);
    ASSERT_EQ(loader.AvatarList().size(), 1u);
    EXPECT_EQ(loader.AvatarList()[0].mUnlockCostCoins, 100);
}

// Duplicates are looked for among plain templates and among characters separately, so one name may
// stand once in each list without a warning and both records keep their own values.
TEST(AssetLoaderDuplicates, ACharacterAndAPlainTemplateMayShareAName) {
    Loaded l(R"([{"assetname": "Panda", "initialnum": 0, "pointvalue": 5},
                 {"assetname": "Panda", "initialnum": 0, "isavatar": true, "unlockcost": 70}])");
    EXPECT_EQ(l.capture.Count(LogLevel::Warning), 0);
    ASSERT_NE(Asset(l.loader, "Panda"), nullptr);
    EXPECT_EQ(Asset(l.loader, "Panda")->mScore, 5);
    ASSERT_EQ(l.loader.AvatarList().size(), 1u);
    EXPECT_EQ(l.loader.AvatarList()[0].mUnlockCostCoins, 70);
}

TEST(AssetLoaderDuplicates, NamesWithEqualHashesAreOneTemplate) {
    // The two words are a real collision of the 32-bit hash. The check guards the premise: with a
    // different hash function the rest of the test would prove nothing.
    ASSERT_EQ(Frostrun::GameUtils::FNV32Hash("costarring"), Frostrun::GameUtils::FNV32Hash("liquid"));
    Loaded l(R"([{"assetname": "costarring", "initialnum": 0, "pointvalue": 1},
                 {"assetname": "liquid", "initialnum": 0, "pointvalue": 2}])");
    EXPECT_TRUE(l.capture.HasExact(LogLevel::Warning, "Asset: liquid is a duplicate asset."));
    ASSERT_NE(Asset(l.loader, "liquid"), nullptr);
    // The look-up goes by hash as well, so asking for "liquid" returns the record stored first,
    // with the other name and score 1. Template names in a manifest must therefore differ in hash,
    // not only in spelling.
    EXPECT_EQ(Asset(l.loader, "liquid")->mPrefabName, "costarring");
    EXPECT_EQ(Asset(l.loader, "liquid")->mScore, 1);
}

// ---- characters ----

TEST(AssetLoaderCharacters, CharacterKeysTheirDefaultsAndWrongTypes) {
    // The initial values are what a character without any optional key must hold. A case changes
    // only the members it is about, so a new default needs to be entered just once.
    struct Expected {
        AvatarCharacter charEnum = AvatarCharacter::NONE;
        const char* guid = nullptr; // null: the zero GUID
        bool bFlipped = false;
        int unlockCost = 0;
        float scale = 1.0f; // a missing "scale" reads as 1
        std::vector<std::string> boosts;
        VoiceType voice = VoiceType::NONE;
        AssetLockType lock = AssetLockType::NONE;
        // Optional, because 0 is a legal setting: "speed": 0 must be stored as 0 and not be
        // mistaken for a key that was left out.
        std::optional<float> jumpHeight, jumpDuration, speed;
        const char* warning = nullptr; // an exact warning the entry logs
    };
    struct Case {
        const char* name;
        const char* entry; // members after "assetname": "Rider", "initialnum": 0, "isavatar": true
        // Receives a fresh Expected for each case and edits it in place; an empty function means
        // that the defaults must come through untouched.
        std::function<void(Expected&)> expect; // changes from the defaults
    };
    // Two kinds of bad value are told apart. A value of the wrong type keeps the default in
    // silence, while text of the right type that names nothing known keeps the default and logs
    // one warning. Boosts are gathered in key order without gaps, so a third boost alone ends up
    // at index 0. The cost 2500.7 is cut to 2500.
    const Case cases[] = {
        {"every key",
         R"("avatarenum": "PANDA_SKI", "avatarguid": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "flipped": true,
            "unlockcost": 2500.7, "scale": 1.25, "boostitemname": "Magnet", "boostitemname2": "Shield",
            "boostitemname3": "ExtraLife", "voicetype": "FEMALE", "locktype": "LOCK_WITH_COINS",
            "jumpheight": 3.5, "jumpduration": 0.75, "speed": 42)",
         [](Expected& e) {
             e.charEnum = AvatarCharacter::PANDA_SKI;
             e.guid = RIDER_GUID;
             e.bFlipped = true;
             e.unlockCost = 2500;
             e.scale = 1.25f;
             e.boosts = {"Magnet", "Shield", "ExtraLife"};
             e.voice = VoiceType::FEMALE;
             e.lock = AssetLockType::LOCK_WITH_COINS;
             e.jumpHeight = 3.5f;
             e.jumpDuration = 0.75f;
             e.speed = 42.0f;
         }},
        {"nothing given", "", [](Expected&) {}},
        {"third boost without the second", R"("boostitemname3": "Shield")",
         [](Expected& e) { e.boosts = {"Shield"}; }},
        {"boosts keep key order", R"("boostitemname2": "B", "boostitemname": "A")",
         [](Expected& e) { e.boosts = {"A", "B"}; }},
        {"wrong types keep the defaults",
         R"("avatarenum": 3, "avatarguid": 12, "flipped": "yes", "unlockcost": "5", "scale": "2",
            "boostitemname": 4, "voicetype": 2, "locktype": true, "jumpheight": "3", "jumpduration": null,
            "speed": [1])",
         [](Expected&) {}},
        {"enum names are case-sensitive", R"("avatarenum": "panda_ski")",
         [](Expected& e) { e.warning = "AssetLoader unknown avatarenum panda_ski for Rider"; }},
        {"unknown voice", R"("voicetype": "ROBOT", "avatarenum": "FLIP")",
         [](Expected& e) {
             e.charEnum = AvatarCharacter::FLIP;
             e.warning = "AssetLoader unknown voicetype ROBOT for Rider";
         }},
        {"unknown lock type", R"("locktype": "LOCK_WITH_GEMS")",
         [](Expected& e) { e.warning = "AssetLoader unknown locktype LOCK_WITH_GEMS for Rider"; }},
        {"GUID that does not parse", R"("avatarguid": "abc")",
         [](Expected& e) { e.warning = "AssetLoader invalid avatarguid abc for Rider"; }},
        {"male voice, no lock", R"("voicetype": "MALE", "locktype": "NONE")",
         [](Expected& e) { e.voice = VoiceType::MALE; }},
        {"zero values are kept as given", R"("jumpheight": 0, "speed": 0)",
         [](Expected& e) {
             e.jumpHeight = 0.0f;
             e.speed = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comma is added only when there are members to follow. With the empty entry it would
        // be left dangling before the closing brace and spoil the JSON.
        Loaded l(std::string(R"([{"assetname": "Rider", "initialnum": 0, "isavatar": true)") +
                 (*c.entry ? ", " : "") + c.entry + "}]");
        // Has to stop the test on failure, because the next line takes a reference to element 0.
        ASSERT_EQ(l.loader.AvatarList().size(), 1u);
        const CharAssetInfo& info = l.loader.AvatarList()[0];
        Expected e;
        c.expect(e);
        EXPECT_EQ(info.mPrefabName, "Rider");
        EXPECT_EQ(info.mScore, 0);
        EXPECT_EQ(info.mCharEnum, e.charEnum);
        EXPECT_EQ(info.mCharGuid, e.guid ? MakeGuid(e.guid) : Guid());
        EXPECT_EQ(info.bIsFlippedCharacter, e.bFlipped);
        EXPECT_EQ(info.mUnlockCostCoins, e.unlockCost);
        EXPECT_FLOAT_EQ(info.mScale, e.scale);
        EXPECT_EQ(info.mBoostItems, e.boosts);
        EXPECT_EQ(info.mVoiceType, e.voice);
        EXPECT_EQ(info.mLockType, e.lock);
        EXPECT_EQ(info.mJumpHeight, e.jumpHeight);
        EXPECT_EQ(info.mJumpDuration, e.jumpDuration);
        EXPECT_EQ(info.mSpeed, e.speed);
        if (e.warning) {
            EXPECT_TRUE(l.capture.HasExact(LogLevel::Warning, e.warning));
            // The count makes sure that the expected warning is the sole one, so one bad key does
            // not cause complaints about the others.
            EXPECT_EQ(l.capture.Count(LogLevel::Warning), 1);
        } else {
            EXPECT_EQ(l.capture.Count(LogLevel::Warning), 0);
        }
        EXPECT_EQ(l.capture.Count(LogLevel::Error), 0);
    }
}

// A character goes through the same reading of shared keys as a plain template, including the
// score and the jump-over values, and does not lose them to its own keys.
TEST(AssetLoaderCharacters, CharactersAlsoReadTheCommonKeys) {
    Loaded l(R"([{"assetname": "Rider", "initialnum": 2, "isavatar": true, "pointvalue": 30, "sortorder": 4,
                  "locstring": "ui_char_rider", "zdepth": 1, "jumpoverpoints": 6, "jumpovertext": "ui_hop"}])");
    ASSERT_EQ(l.loader.AvatarList().size(), 1u);
    const CharAssetInfo& info = l.loader.AvatarList()[0];
    EXPECT_EQ(info.mPreloadNum, 2);
    EXPECT_EQ(info.mScore, 30);
    EXPECT_EQ(info.mSortOrder, 4);
    EXPECT_EQ(info.mLocString, "ui_char_rider");
    EXPECT_EQ(info.mZDepth, 1);
    EXPECT_EQ(info.mJumpOverScore, 6);
    EXPECT_EQ(info.mJumpOverText, "ui_hop");
}

// Three characters spread over two manifests, chosen so that the look-ups can go wrong visibly.
// Flip and FlipLucky share one enum value, Flip alone has no GUID, and the sort orders 2, 1, 0 run
// against the loading order. A change to these entries affects nearly every test that uses the
// fixture.
class CharacterCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Json characters = ContentTest::ParseJson(R"([
            {"assetname": "Rarov", "initialnum": 0, "isavatar": true, "avatarenum": "RAROV",
             "avatarguid": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "sortorder": 2, "scale": 1.5},
            {"assetname": "Flip", "initialnum": 0, "isavatar": true, "avatarenum": "FLIP", "sortorder": 1},
            {"assetname": "Coin", "initialnum": 0}
        ])");
        Engine::Json levelAssets = ContentTest::ParseJson(R"([
            {"assetname": "FlipLucky", "initialnum": 0, "isavatar": true, "avatarenum": "FLIP",
             "avatarguid": "0a0b0c0d-1111-2222-3333-444455556666", "sortorder": 0}
        ])");
        // The order of the two calls fixes the indices: Rarov 0, Flip 1, FlipLucky 2. Swapping
        // them would change the results by index and by enum.
        loader.LoadFromJSON(&characters);
        loader.LoadFromJSON(&levelAssets);
    }
    AssetLoader loader;
};

TEST_F(CharacterCatalogue, AvatarListKeepsManifestOrderAcrossManifests) {
    std::vector<std::string> names;
    for (const CharAssetInfo& c : loader.AvatarList()) names.push_back(c.mPrefabName);
    EXPECT_EQ(names, (std::vector<std::string>{"Rarov", "Flip", "FlipLucky"}));
}

TEST_F(CharacterCatalogue, ByGuidFindsCharactersThatByNameDoesNot) {
    const CharAssetInfo* c = nullptr;
    ASSERT_TRUE(loader.GetAvatarByGuid(MakeGuid(OTHER_GUID), c));
    EXPECT_EQ(c->mPrefabName, "FlipLucky");
    ASSERT_TRUE(loader.GetAvatarByGuid(MakeGuid(RIDER_GUID), c));
    EXPECT_EQ(c->mPrefabName, "Rarov");
    EXPECT_FLOAT_EQ(c->mScale, 1.5f);
    // A made-up address that is never dereferenced. It is there to show that a miss sets the
    // pointer to null instead of leaving the old value.
    const AssetInfo* asset = reinterpret_cast<const AssetInfo*>(1);
    EXPECT_FALSE(loader.GetAssetByName("Rarov", asset));
    EXPECT_EQ(asset, nullptr);
    EXPECT_TRUE(loader.GetAssetByName("Coin", asset));
}

TEST_F(CharacterCatalogue, ByGuidOfTheZeroGuidFindsTheFirstCharacterWithout) {
    const CharAssetInfo* c = nullptr;
    // A character without avatarguid keeps the zero GUID, and zero is compared like any other
    // value. Rarov comes first but has a GUID, so Flip is the match; callers that hold an unset
    // GUID get a character, not a miss.
    ASSERT_TRUE(loader.GetAvatarByGuid(Guid(), c));
    EXPECT_EQ(c->mPrefabName, "Flip");
}

TEST_F(CharacterCatalogue, ByEnumGivesTheFirstInOrder) {
    const CharAssetInfo* c = nullptr;
    // FLIP fits the entries at index 1 and 2, and the earlier one is returned. Its lower rank in
    // the sort order gives FlipLucky no precedence.
    ASSERT_TRUE(loader.GetAvatarByEnum(AvatarCharacter::FLIP, c));
    EXPECT_EQ(c->mPrefabName, "Flip");
    ASSERT_TRUE(loader.GetAvatarByEnum(AvatarCharacter::RAROV, c));
    EXPECT_EQ(c->mPrefabName, "Rarov");
}

TEST_F(CharacterCatalogue, MissesGiveAUsableDefaultRecord) {
    const CharAssetInfo* c = nullptr;
    // By enum and by GUID, a miss returns false but still points at a filled-in default record, so
    // a caller may read it without a null check. The look-ups by name and by index differ: they
    // give null.
    EXPECT_FALSE(loader.GetAvatarByEnum(AvatarCharacter::PANDA_SKI, c));
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->mScale, 1.0f);
    EXPECT_TRUE(c->mBoostItems.empty());
    EXPECT_TRUE(c->mPrefabName.empty());
    EXPECT_EQ(c->mLockType, AssetLockType::NONE);
    EXPECT_FALSE(c->mSpeed.has_value());

    // Cleared again so that the second look-up has to set the pointer itself; otherwise the record
    // left by the first miss would pass the check.
    c = nullptr;
    EXPECT_FALSE(loader.GetAvatarByGuid(MakeGuid("ffffffff-ffff-ffff-ffff-ffffffffffff"), c));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mCharEnum, AvatarCharacter::NONE);
    EXPECT_TRUE(c->mCharGuid.IsZero());
}

TEST_F(CharacterCatalogue, ByKeyIndexInsideAndOutsideTheList) {
    struct Case {
        const char* name;
        int index;
        const char* expected; // null: false and no character
    };
    const Case cases[] = {
        {"first", 0, "Rarov"}, {"last", 2, "FlipLucky"}, {"past the end", 3, nullptr},
        {"negative", -1, nullptr}, {"far out", 1 << 30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts on a real record, so the null expected for a bad index can only come from the
        // call.
        const CharAssetInfo* found = &AssetLoader::DefaultAvatar();
        bool bFound = loader.GetAvatarByKeyIndex(c.index, found);
        EXPECT_EQ(bFound, c.expected != nullptr);
        if (c.expected) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->mPrefabName, c.expected);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST_F(CharacterCatalogue, CompareBySortOrderSortsAscending) {
    std::vector<CharAssetInfo> sorted(loader.AvatarList().begin(), loader.AvatarList().end());
    // Sorts a copy, since the position in the loader's own list is what the look-up by index uses.
    // The comparison takes the base type and so serves characters and plain templates alike.
    std::sort(sorted.begin(), sorted.end(), &AssetInfo::CompareBySortOrder);
    std::vector<std::string> names;
    for (const CharAssetInfo& c : sorted) names.push_back(c.mPrefabName);
    EXPECT_EQ(names, (std::vector<std::string>{"FlipLucky", "Flip", "Rarov"}));
    AssetInfo a, b;
    a.mSortOrder = b.mSortOrder = 3;
    // std::sort needs a strict ordering. If equal orders compared as less, its behaviour would be
    // undefined.
    EXPECT_FALSE(AssetInfo::CompareBySortOrder(a, b)) << "equal orders are not less";
}

TEST(AvatarCharacterNames, EveryNameRoundTripsAndOthersAreRefused) {
    // The end marker is included: it too must have a name that parses back. The loop relies on the
    // enum having no gaps, because a value without a name would fail it.
    for (int v = 0; v <= static_cast<int>(AvatarCharacter::END_CHARACTER_LIST); ++v) {
        auto value = static_cast<AvatarCharacter>(v);
        SCOPED_TRACE(v);
        std::string_view name = Frostrun::EnumName(value);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(Frostrun::ParseAvatarCharacter(name), value);
    }
    EXPECT_EQ(Frostrun::EnumName(AvatarCharacter::DONUT_CHOCOLATE), "DONUT_CHOCOLATE");
    // Pins the number itself, so that inserting a character earlier in the enum and shifting the
    // later ones is noticed.
    EXPECT_EQ(static_cast<int>(AvatarCharacter::PANDA_SKI), 14);
    // One value above the named range and one below it. Both give an empty name rather than
    // reading outside the table of names.
    EXPECT_TRUE(Frostrun::EnumName(static_cast<AvatarCharacter>(17)).empty());
    EXPECT_TRUE(Frostrun::EnumName(static_cast<AvatarCharacter>(-1)).empty());
    // Only the exact spelling is accepted: other capitals, a trailing space and an extra character
    // at the end are each refused, as is the empty text.
    for (const char* bad : {"", "Rarov", "RAROV ", "FLIP_SKI2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Frostrun::ParseAvatarCharacter(bad).has_value());
    }
}

// ---- look-ups from a placed copy ----

class PlacedCopies : public ContentTest::PoolSceneTest {
protected:
    void SetUp() override {
        // The base class sets up first, because the tests create their objects in the scene it
        // provides.
        PoolSceneTest::SetUp();
        Engine::Json doc = ContentTest::ParseJson(R"([
            {"assetname": "CoinBig", "initialnum": 0, "pointvalue": 250, "jumpoverpoints": 40,
             "jumpovertext": "ui_jump_coin", "locstring": "ui_coin_big"},
            {"assetname": "Rider", "initialnum": 0, "isavatar": true, "pointvalue": 5}
        ])");
        loader.LoadFromJSON(&doc);
    }
    // A child named childName under a root named rootName.
    Engine::GameObject* ChildOf(const char* rootName, const char* childName) {
        Engine::GameObject* root = GetScene().CreateGameObject(rootName);
        return GetScene().CreateGameObject(childName, root);
    }
    AssetLoader loader;
};

TEST_F(PlacedCopies, TheParentsNameUpToTheFirstParenthesisNamesTheTemplate) {
    struct Case {
        const char* name;
        const char* rootName; // null: the object has no parent
        const char* childName;
        bool bFound;
    };
    // What decides is the parent's name, cut at its first parenthesis: "CoinBig(7)(Clone)" gives
    // "CoinBig". The part's own name is never consulted, so a child called "CoinBig(Clone)" does
    // not help under "Coin(Clone)". A parent called "(CoinBig)" is cut down to nothing and matches
    // no template.
    const Case cases[] = {
        {"a clone", "CoinBig(Clone)", "Collider", true},
        {"any suffix", "CoinBig(7)(Clone)", "CoinBig(Clone)", true},
        {"a name without parentheses", "CoinBig", "Mesh", true},
        {"whatever the part is called", "CoinBig(Clone)", "Log(Clone)", true},
        {"another template", "Coin(Clone)", "CoinBig(Clone)", false},
        {"a parent starting with a parenthesis", "(CoinBig)", "Mesh", false},
        {"a character is no plain template", "Rider(Clone)", "Body", false},
        {"no parent", nullptr, "CoinBig(Clone)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* part =
            c.rootName ? ChildOf(c.rootName, c.childName) : GetScene().CreateGameObject(c.childName);
        // Filled with values no result can have, so that a miss must actively reset the outputs to
        // 0 and empty text rather than leave the caller with old data.
        int score = -1, jumpScore = -1;
        std::string jumpText = "stale", name = "stale";
        EXPECT_EQ(loader.GetScoreValue(part, score), c.bFound);
        EXPECT_EQ(loader.GetJumpOverScoreAndText(part, jumpScore, jumpText), c.bFound);
        EXPECT_EQ(loader.GetName(part, name), c.bFound);
        EXPECT_EQ(score, c.bFound ? 250 : 0);
        EXPECT_EQ(jumpScore, c.bFound ? 40 : 0);
        EXPECT_EQ(jumpText, c.bFound ? "ui_jump_coin" : "");
        // The loader has no localization database at this point. The look-up still succeeds and
        // returns the key behind "::", so a true result does not promise a translated name.
        EXPECT_EQ(name, c.bFound ? "::ui_coin_big" : "") << "no database yet: shown as a missing key";
    }
}

TEST_F(PlacedCopies, DisplayNamesComeFromTheDatabaseTheOwnerHandsIn) {
    Tinmoth::Toolbox::LocalizationDatabase db;
    db.AddLocalizedString(Tinmoth::Toolbox::LocalizationDatabase::Languages::English, "ui_coin_big", "Big Coin");
    loader.SetLocalization(&db);
    std::string name;
    ASSERT_TRUE(loader.GetName(ChildOf("CoinBig(Clone)", "Mesh"), name));
    EXPECT_EQ(name, "Big Coin");
    // Taking the database away brings back the marked key. It also matters for lifetime: db is
    // local to this test, while the loader is a member of the fixture and outlives it.
    loader.SetLocalization(nullptr);
    ASSERT_TRUE(loader.GetName(ChildOf("CoinBig(Clone)", "Mesh"), name));
    EXPECT_EQ(name, "::ui_coin_big");
}

TEST_F(PlacedCopies, OnlyTheDirectParentCounts) {
    Engine::GameObject* root = GetScene().CreateGameObject("CoinBig(Clone)");
    Engine::GameObject* body = GetScene().CreateGameObject("Body", root);
    // The parent of this object is "Body", which names no template. The search stops there and
    // does not climb to "CoinBig(Clone)" one level higher, so nested parts earn no score.
    Engine::GameObject* deep = GetScene().CreateGameObject("Sparkle", body);
    int score = -1;
    EXPECT_FALSE(loader.GetScoreValue(deep, score));
    EXPECT_EQ(score, 0);
    // A null object is an ordinary miss and returns false.
    EXPECT_FALSE(loader.GetScoreValue(nullptr, score));
}

TEST(AssetInfoLocName, DisplayNameInTheDatabasesLanguageAndFormatting) {
    using Tinmoth::Toolbox::LocalizationDatabase;
    LocalizationDatabase db;
    db.AddLocalizedString(LocalizationDatabase::Languages::English, "ui_coin_big", "Big Coin");
    db.AddLocalizedString(LocalizationDatabase::Languages::French, "ui_coin_big", "Grosse Pièce");
    AssetInfo info;
    info.mLocString = "ui_coin_big";
    // Language and formatting are read from the database at each call, so changing them between
    // calls changes the next result without touching the record.
    db.LocStringFormatting = LocalizationDatabase::Formatting::LOWERCASE;
    EXPECT_EQ(info.GetLocName(&db), "big coin");
    db.CurrentLanguage = LocalizationDatabase::Languages::French;
    db.LocStringFormatting = LocalizationDatabase::Formatting::ALLCAPS;
    // The accented letter has to change as well: è becomes È, which a conversion limited to ASCII
    // letters would leave as it was.
    EXPECT_EQ(info.GetLocName(&db), "GROSSE PIÈCE");
    info.mLocString = "ui_nothing";
    // Formatting is switched off so that the marked key is compared exactly as it was written.
    db.LocStringFormatting = LocalizationDatabase::Formatting::NONE;
    EXPECT_EQ(info.GetLocName(&db), "::ui_nothing");
}
