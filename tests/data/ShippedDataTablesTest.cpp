// The shipped game-init values, trick list, point ladders, pickup table and
// boost table: every value is of the kind its loader reads, every name it
// refers to exists, and nothing is silently dropped or overridden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "data/ShippedData.h"
#include "engine/core/Log.h"
#include "toolbox/GameInit.h"

using Engine::Json;
using Engine::JsonReader;
using namespace ShippedData;

// --- game-init values

TEST(ShippedGameInit, EveryValueTheGameReadsIsPresentAsAPositiveNumber) {
    const Json doc = Load("gameinit.json");
    // The capture is in place before LoadGameInit runs, so that a complaint from the loader about
    // any element fails the test, including elements not listed below.
    Engine::LogCapture capture;
    Frostrun::GameInit init;
    init.LoadGameInit(&doc);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);

    struct Case {
        const char* name;
        bool bWhole; // read as an int (a fraction would be cut off)
    } cases[] = {
        {"RateGameSessionsPlayed", true},    {"NumberOfSecondChances", true},  {"CoinPriceSecondChance", true},
        {"DefaultJumpHeight", false},        {"DefaultJumpDuration", false},   {"DefaultAvatarSpeed", false},
        {"ExtraSpinScore", true},            {"IncreaseDiffNumSessions", true}, {"DifficultyStartDist", true},
        {"CoinMagnetEffectDuration", false}, {"ShieldEffectDuration", false},  {"PerfectSlalomBonus", true},
        {"CoinsPerSpin", true},              {"SpinnerBoostPrice1", true},     {"SpinnerBoostPrice2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        // Fatal, so the first absent name ends the test and the later names are not looked at in
        // that run.
        ASSERT_TRUE(init.GetGameInitValue(c.name, value));
        EXPECT_GT(value, 0.0f) << "a string or a zero reads as 0 and switches the feature off";
        if (c.bWhole) {
            // The cast to int cuts the fraction and the cast back makes the two comparable: 3.0
            // stays 3.0, while 2.5 becomes 2.0 and fails.
            EXPECT_EQ(value, static_cast<float>(static_cast<int>(value)));
        }
    }
}

TEST(ShippedGameInit, KeysAreUniqueSoNoValueIsOverriddenLaterInTheFile) {
    const Json doc = Load("gameinit.json");
    ASSERT_TRUE(doc.is_array());
    // Keys are compared exactly as written, so two that differ only in case count as different
    // here.
    std::set<std::string> keys;
    for (const Json& element : doc) {
        const std::string key = StringMember(element, "key");
        EXPECT_FALSE(key.empty()) << JsonReader::Dump(element);
        EXPECT_TRUE(keys.insert(key).second) << key;
        // Only the presence of value is checked for every element. Its kind and sign are checked
        // by the test above, for the names the game reads.
        EXPECT_NE(JsonReader::Member(element, "value"), nullptr) << key;
    }
}

TEST(ShippedGameInit, ValuesAgreeWithEachOther) {
    const Json doc = Load("gameinit.json");
    Frostrun::GameInit init;
    init.LoadGameInit(&doc);
    // The lambda drops the success flag to keep the comparisons short. It can do so because the
    // first game-init test already asserts that all three names used here are present.
    auto value = [&](const char* name) {
        float v = 0.0f;
        init.GetGameInitValue(name, v);
        return v;
    };
    // Strictly less, so equal prices fail. The speed check below does allow the limit itself.
    EXPECT_LT(value("SpinnerBoostPrice1"), value("SpinnerBoostPrice2")) << "the third cube costs more than the second";
    EXPECT_LE(value("DefaultAvatarSpeed"), 30.0f) << "the rider's forward speed limit";
}

// --- trick list

TEST(ShippedTricks, EveryTrickIsOneToFourKnownSpinsWithANameAndAScore) {
    const Json doc = Load("tricks.json");
    ASSERT_TRUE(doc.is_array());
    const std::set<std::string> directions = {"LEFT", "RIGHT", "UP", "DOWN"}; // NONE is no spin
    for (const Json& trick : doc) {
        SCOPED_TRACE(JsonReader::Dump(trick));
        int spins = 0;
        // Latches at the first absent direction. With d0 and d2 but no d1, the flag is set at d1
        // and d2 then fails; d0 and d1 alone pass, because nothing follows the gap.
        bool bGap = false;
        for (const char* key : {"d0", "d1", "d2", "d3"}) {
            const Json* d = JsonReader::Member(trick, key);
            if (!d) {
                bGap = true;
                continue;
            }
            EXPECT_FALSE(bGap) << key << " follows a missing direction; the loader closes the gap silently";
            ASSERT_TRUE(d->is_string());
            // The comparison is exact, so a lower-case "left" fails just as an unknown word does.
            EXPECT_EQ(directions.count(d->get<std::string>()), 1u) << "an unknown direction stops the load";
            ++spins;
        }
        // A trick with all four keys absent passes the loop above without a complaint, so the
        // lower bound needs its own check. The upper bound of four follows from the keys that are
        // read.
        EXPECT_GE(spins, 1) << "an element without spins is skipped";
        EXPECT_FALSE(StringMember(trick, "name").empty());
        EXPECT_TRUE(IsWholeNumber(JsonReader::Member(trick, "score")));
        EXPECT_GT(JsonReader::GetInt(trick, "score"), 0);
    }
}

TEST(ShippedTricks, SequencesAndNamesAreUniqueAndLongerCombosPayMore) {
    const Json doc = Load("tricks.json");
    std::set<std::string> sequences, names;
    std::map<int, std::pair<int, int>> scoreRangeBySpins; // spins -> (min, max)
    for (const Json& trick : doc) {
        // The directions are joined in order with a space after each, so d0 LEFT and d1 UP give
        // "LEFT UP ". Order matters: UP then LEFT is another sequence and may have its own entry.
        std::string sequence;
        int spins = 0;
        for (const char* key : {"d0", "d1", "d2", "d3"})
            if (JsonReader::Member(trick, key)) {
                sequence += StringMember(trick, key) + " ";
                ++spins;
            }
        EXPECT_TRUE(sequences.insert(sequence).second) << sequence << ": the first entry wins, this one never scores";
        EXPECT_TRUE(names.insert(StringMember(trick, "name")).second) << StringMember(trick, "name");
        const int score = JsonReader::GetInt(trick, "score");
        // The first score seen for a length becomes both minimum and maximum. For a length already
        // in the map try_emplace changes nothing and returns the stored pair, which the next two
        // lines widen: scores 100, 250 and 150 end as (100, 250).
        auto [it, bNew] = scoreRangeBySpins.try_emplace(spins, score, score);
        it->second.first = std::min(it->second.first, score);
        it->second.second = std::max(it->second.second, score);
    }
    // Each length from one to four needs at least one trick; otherwise the comparison below would
    // silently skip over that length.
    for (int spins = 1; spins <= 4; ++spins) EXPECT_EQ(scoreRangeBySpins.count(spins), 1u) << spins << " spins";
    // The map runs in ascending number of spins, so each length is compared with the next shorter
    // one. If one-spin tricks pay up to 250, the cheapest two-spin trick must pay at least 251.
    for (auto it = std::next(scoreRangeBySpins.begin()); it != scoreRangeBySpins.end(); ++it)
        EXPECT_GT(it->second.first, std::prev(it)->second.second) << it->first << " spins";
}

// --- point ladders

TEST(ShippedPointLadders, EveryLadderIsPresentOnceWithRisingWholeValues) {
    const Json doc = Load("pointladders.json");
    ASSERT_TRUE(doc.is_array());
    // Written in upper case because the names are converted before the look-up. A new ladder has
    // to be added here, or it fails as unknown.
    const std::set<std::string> expected = {"LADDER_SPIN", "LADDER_LOGHOP", "LADDER_SLALOM",
                                            "GIFT_TIME",   "GIFT_COIN_AMT", "GIFT_ADVERT_COIN_AMT"};
    std::set<std::string> seen;
    for (const Json& ladder : doc) {
        std::string name = StringMember(ladder, "ladderenum");
        // Upper-casing makes "ladder_spin" and "LADDER_SPIN" the same ladder, so writing both
        // counts as a repeat. The parameter is unsigned char because std::toupper is undefined for
        // negative values other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        SCOPED_TRACE(name);
        EXPECT_EQ(expected.count(name), 1u) << "an unknown ladder is skipped";
        EXPECT_TRUE(seen.insert(name).second) << "a ladder given twice stops the load";
        std::vector<float> values;
        // Every member except ladderenum is taken as a step of the ladder, whatever its key. The
        // order of values is the one items() yields, and the checks on front() and on sorting
        // below rest on it.
        for (const auto& [key, value] : ladder.items()) {
            if (key == "ladderenum") continue;
            EXPECT_TRUE(IsWholeNumber(&value)) << key << ": other kinds are skipped, fractions cut";
            // A value of another kind has just been reported, and it is left out so that
            // get<float> is called on numbers only.
            if (value.is_number()) values.push_back(value.get<float>());
        }
        // Fatal, because front() needs at least one value.
        ASSERT_FALSE(values.empty());
        EXPECT_GT(values.front(), 0.0f);
        // Equal neighbours are allowed: 10, 10, 20 passes and 20, 10 fails. With the first value
        // above 0, a sorted ladder has only positive steps.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "each step pays at least the one before";
        if (name == "GIFT_TIME") {
            // Checking the first value is enough, since the sorted order keeps the later ones at
            // or above it.
            EXPECT_GE(values.front(), 60.0f) << "seconds between gifts";
        }
    }
    // The loop can only judge ladders that are in the file; this comparison is what notices one
    // that is absent.
    EXPECT_EQ(seen, expected);
}

// --- pickup table

TEST(ShippedPickupTable, ItemsArePlacedTemplatesWithChancesThatFitInOne) {
    const Json doc = Load("pickups.json");
    const Json assets = Load("levelassets.json");
    std::set<std::string> assetNames;
    // The names are copied into a set so that each pickup can be checked with one look-up.
    JsonReader::ForEachChild(assets, [&](const Json& a) { assetNames.insert(StringMember(a, "assetname")); });
    ASSERT_TRUE(doc.is_array());
    ASSERT_FALSE(doc.empty());
    float total = 0.0f;
    std::set<std::string> items;
    for (const Json& entry : doc) {
        const std::string item = StringMember(entry, "pickupitem");
        SCOPED_TRACE(item);
        // An item with a template file still fails if levelassets.json does not list it.
        EXPECT_EQ(assetNames.count(item), 1u) << "the track places it from the level-asset catalogue";
        EXPECT_NE(item, "PickupQuestionMark") << "the marker would stand for itself";
        EXPECT_TRUE(items.insert(item).second) << "split chances of one item";
        const Json* chance = JsonReader::Member(entry, "chance");
        // Presence and kind are asserted before the pointer is used. A quoted chance such as "0.1"
        // stops the test here instead of distorting the total.
        ASSERT_TRUE(chance && chance->is_number());
        EXPECT_GT(chance->get<float>(), 0.0f);
        total += chance->get<float>();
    }
    // The margin absorbs rounding in the float sum: ten chances of 0.1 add up to slightly more
    // than 1. A total below 1 is accepted.
    EXPECT_LE(total, 1.0f + 1e-5f) << "items past a total of 1 can never be drawn";
}

// --- boost table

namespace {

// Pairs a boosttype with the statuseffect that must accompany it in boosts.json. Several types may
// share an effect, as the two magnet types do, but each type has exactly one.
struct BoostKind {
    const char* itemType;
    const char* statusEffect;
};

// Each boost kind and the status effect it becomes in a run.
constexpr BoostKind BOOST_KINDS[] = {
    {"SLOT_ITEM_PICKUP_EXTRALLIFE", "NONE"},         {"SLOT_ITEM_MULTIPLIER_COIN", "COINMULTIPLY"},
    {"SLOT_ITEM_MULTIPLIER_TRICK", "TRICKMULTIPLY"}, {"SLOT_ITEM_MULTIPLIER_SLALOM", "SLALOMMULTIPLY"},
    {"SLOT_ITEM_ADD_COIN", "COINADD"},               {"SLOT_ITEM_ADD_TRICK", "TRICKADD"},
    {"SLOT_ITEM_ADD_SLALOM", "SLALOMADD"},           {"SLOT_ITEM_EFFECT_COINMAGNET", "COINMAGNET"},
    {"SLOT_ITEM_EXTEND_TIME_MAGNET", "COINMAGNET"},  {"SLOT_ITEM_EXTEND_TIME_SHIELD", "SHIELD"},
};

// PICKUP_NONE is a value of its own: a boost without a pickup has to write it, because an absent
// pickuptype reads as an empty string and is not in the set.
const std::set<std::string> PICKUP_TYPES = {"PICKUP_NONE",   "PICKUP_COIN",     "PICKUP_MAGNET",
                                            "PICKUP_LIFE",   "PICKUP_SHIELD",   "PICKUP_FRUIT",
                                            "BREAKABLE_FENCE", "BREAKABLE_SNOWMAN", "POINT_OBJ"};

} // namespace

TEST(ShippedBoostTable, EveryBoostHasKnownKindsLocalizedTextsAndAWeight) {
    const Json doc = Load("boosts.json");
    ASSERT_TRUE(doc.is_array());
    std::set<std::string> names;
    for (const Json& boost : doc) {
        const std::string name = StringMember(boost, "name");
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "look-ups by name find the first only";
        // The name doubles as the localization key, so renaming a boost means renaming its key in
        // localization.json too, as well as any character slot that refers to it.
        EXPECT_TRUE(HasLocalizedText(name)) << "boost name";
        EXPECT_TRUE(HasLocalizedText(StringMember(boost, "description"))) << StringMember(boost, "description");
        // A prefix test; an absent iconpath fails too, since searching an empty string gives npos
        // rather than 0.
        EXPECT_EQ(StringMember(boost, "iconpath").rfind("_ui/icons/", 0), 0u);

        const std::string type = StringMember(boost, "boosttype");
        // Stays null when no row of BOOST_KINDS matches; otherwise it points into that constant
        // table, so nothing has to be freed.
        const BoostKind* kind = nullptr;
        for (const BoostKind& k : BOOST_KINDS)
            if (type == k.itemType) kind = &k;
        // Fatal, because the next line dereferences kind.
        ASSERT_NE(kind, nullptr) << type << ": an unknown type stops the load";
        EXPECT_EQ(StringMember(boost, "statuseffect"), kind->statusEffect);
        EXPECT_EQ(PICKUP_TYPES.count(StringMember(boost, "pickuptype")), 1u) << StringMember(boost, "pickuptype");

        for (const char* key : {"sortorder", "value", "weight"}) {
            // Unlike the optional numbers of the manifests, all three must be present: a null
            // pointer is not a whole number. The next check also refuses 0, so each boost has a
            // positive weight.
            EXPECT_TRUE(IsWholeNumber(JsonReader::Member(boost, key))) << key << ": the fraction is dropped";
            EXPECT_GT(JsonReader::GetInt(boost, key), 0) << key;
        }
        for (const char* key : {"consumable", "spinonce"}) {
            const Json* flag = JsonReader::Member(boost, key);
            // Both flags must be written out; leaving one out to mean false fails.
            EXPECT_TRUE(flag && flag->is_boolean()) << key;
        }
    }
}

TEST(ShippedBoostTable, TheSpinnerCanDrawEveryKindOfBoost) {
    const Json doc = Load("boosts.json");
    std::set<std::string> types;
    JsonReader::ForEachChild(doc, [&](const Json& b) { types.insert(StringMember(b, "boosttype")); });
    // The reverse of the type check in the test above. That one makes sure each boost has a known
    // kind; this one makes sure each known kind has at least one boost, so a new row in
    // BOOST_KINDS needs a boost in the data.
    for (const BoostKind& k : BOOST_KINDS) EXPECT_EQ(types.count(k.itemType), 1u) << k.itemType;
}

TEST(ShippedBoostTable, DescriptionsShowTheValueWhereItMatters) {
    // A multiplier or bonus whose text lacks the placeholder would hide its amount;
    // the run-long magnet has no amount to show.
    const Json doc = Load("boosts.json");
    const Json loc = Load("localization.json");
    std::map<std::string, std::string> english;
    // If a key occurs twice, the later English text replaces the earlier one in this map.
    JsonReader::ForEachChild(loc, [&](const Json& e) { english[StringMember(e, "key")] = StringMember(e, "en"); });
    for (const Json& boost : doc) {
        SCOPED_TRACE(StringMember(boost, "name"));
        // Indexing adds an empty text for an unknown key, so a boost whose description is not
        // localized counts as having no placeholder. Only the English text is searched.
        const bool bHasValue = english[StringMember(boost, "description")].find("[x]") != std::string::npos;
        // The equality works in both directions. SLOT_ITEM_EFFECT_COINMAGNET must not contain
        // "[x]", and every other type must, including SLOT_ITEM_EXTEND_TIME_MAGNET.
        EXPECT_EQ(bHasValue, StringMember(boost, "boosttype") != "SLOT_ITEM_EFFECT_COINMAGNET");
    }
}
