// The shipped character and level-asset manifests and the templates they name:
// every entry reads as intended, every name has a template file, and every
// template carries the collider tags the rider reacts to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/GameComponents.h"
#include "data/ShippedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "toolbox/Guid.h"

using Engine::Json;
using Engine::JsonReader;
using namespace ShippedData;

namespace {

// The carousel's stand-in that can be centred but never chosen or bought.
constexpr const char* PLACEHOLDER_GUID = "284374b2-201b-4bba-b53a-6ae837de3944";

// These spellings are the accepted values of avatarenum. The look-up is exact and case-sensitive,
// so a new character enum has to be added here before its manifest entry can pass. NONE is in the
// set, and the character test turns it down in a check of its own.
const std::set<std::string> CHARACTER_ENUMS = {
    "NONE",   "RAROV_SKI", "FLIP_SKI",     "VIRIRA_SKI",      "NUBBIN_SKI",      "NUBBIN_SLED", "RAROV",  "FLIP",
    "NUBBIN", "VIRIRA",    "RAROV_EASTER", "FLIP_LUCKY",      "DONUT_CHOCOLATE", "PANDA_SNOWBOARD",
    "PANDA_SKI", "LOCKED", "END_CHARACTER_LIST"};

// Calls visit on node and every descendant.
void Walk(const Json& node, const std::function<void(const Json&)>& visit) {
    // The node itself comes first, so a tag or layer on the root counts as much as one on a deep
    // child.
    visit(node);
    // A node whose children member is absent or not an array is a leaf, and the recursion ends
    // there.
    if (const Json* children = JsonReader::Member(node, "children"); children && children->is_array())
        for (const Json& child : *children) Walk(child, visit);
}

// Walk has no way to stop early, so the flag latches on the first match and the remaining nodes
// are still visited. StringMember gives an empty string for an absent tag, which is why callers
// pass a non-empty one.
bool TreeHasTag(const Json& root, const std::string& tag) {
    bool bFound = false;
    Walk(root, [&](const Json& n) { bFound = bFound || StringMember(n, "tag") == tag; });
    return bFound;
}

// Same latching search as TreeHasTag, but on the layer member. The two are separate because the
// slalom flags are found by layer, while the other colliders are matched by tag.
bool TreeHasLayer(const Json& root, const std::string& layer) {
    bool bFound = false;
    Walk(root, [&](const Json& n) { bFound = bFound || StringMember(n, "layer") == layer; });
    return bFound;
}

// A parse failure is recorded without stopping the caller, which then receives a null Json.
// Callers that need a real tree check for one, as the sibling test does with is_object.
Json LoadTemplateJson(const std::string& name) {
    auto parsed = JsonReader::Parse(ReadText(AssetPath("resources/" + name + ".json")), Engine::JsonEscapes::AsWritten);
    EXPECT_TRUE(parsed.value.has_value()) << name << ": " << parsed.error;
    return parsed.value ? std::move(*parsed.value) : Json();
}

// Templates the scene files place by name ({"template": "_scenery/Surroundings"}).
std::set<std::string> TemplatesPlacedByScenes() {
    std::set<std::string> placed;
    // The iterator is not recursive, so only files directly in assets/scenes are read. A missing
    // directory makes it throw, which fails the calling test.
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath("scenes"))) {
        if (entry.path().extension() != ".json") continue;
        auto parsed = JsonReader::Parse(ReadText(entry.path().string()), Engine::JsonEscapes::AsWritten);
        // A scene that does not parse adds no names and raises no failure here. Templates placed
        // only by that scene then show up as unreferenced in EveryShippedTemplateIsNamedByTheData.
        if (!parsed.value) continue;
        // ForEachChild hands over the top-level elements of the scene, and Walk goes down through
        // the nested children of each one. A template placed many times ends up in the set once.
        JsonReader::ForEachChild(*parsed.value, [&](const Json& root) {
            Walk(root, [&](const Json& n) {
                if (!StringMember(n, "template").empty()) placed.insert(StringMember(n, "template"));
            });
        });
    }
    return placed;
}

// googletest builds a new fixture object for each TEST_F, so the data is loaded again every time
// and a test cannot disturb another through these members.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        mCharacters = Load("characters.json");
        mLevelAssets = Load("levelassets.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can loop over
        // both manifests knowing that they are arrays.
        ASSERT_TRUE(mCharacters.is_array());
        ASSERT_TRUE(mLevelAssets.is_array());
        // Only copies of the names outlive SetUp; the parsed boost table is dropped at its end.
        const Json boosts = Load("boosts.json");
        JsonReader::ForEachChild(boosts, [&](const Json& b) { mBoostNames.insert(StringMember(b, "name")); });
        for (const Json& entry : mLevelAssets) mAssetNames.insert(StringMember(entry, "assetname"));
    }

    Json mCharacters;
    Json mLevelAssets;
    std::set<std::string> mBoostNames;
    // Holds names from levelassets.json only. The character names live in mCharacters, so a test
    // about both has to join them itself.
    std::set<std::string> mAssetNames;
};

} // namespace

TEST_F(ShippedCatalogue, BothManifestsReadTheCommonKeysWithTheirTypes) {
    // Wrong kinds are ignored by the loader, so a quoted number silently becomes 0.
    for (const Json* manifest : {&mCharacters, &mLevelAssets}) {
        for (const Json& entry : *manifest) {
            // The whole entry is traced rather than its name, because the name may be the very
            // thing that is missing.
            SCOPED_TRACE(JsonReader::Dump(entry));
            const std::string name = StringMember(entry, "assetname");
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(TemplateFileExists(name)) << "no template assets/resources/" << name << ".json";
            // IsWholeNumber is false for a null pointer, so an entry without initialnum fails here
            // as well as one with a quoted or fractional number.
            EXPECT_TRUE(IsWholeNumber(JsonReader::Member(entry, "initialnum"))) << "no pre-made copies";
            EXPECT_GE(JsonReader::GetInt(entry, "initialnum"), 1);
            for (const char* key : {"pointvalue", "jumpoverpoints", "sortorder", "zdepth"}) {
                const Json* value = JsonReader::Member(entry, key);
                // These keys are optional: absent passes, 0 passes, 2.5 and -1 fail. The null test
                // has to come first because the later operands dereference the pointer.
                EXPECT_TRUE(!value || (IsWholeNumber(value) && value->get<float>() >= 0)) << key;
            }
            for (const char* key : {"locstring", "jumpovertext"}) {
                const Json* value = JsonReader::Member(entry, key);
                if (!value) continue;
                // The kind is asserted before the text is taken out as a string. HasLocalizedText
                // then asks for all six languages, so a key translated into five of them fails.
                ASSERT_TRUE(value->is_string()) << key;
                EXPECT_TRUE(HasLocalizedText(value->get<std::string>())) << key << " " << value->get<std::string>();
            }
        }
    }
}

TEST_F(ShippedCatalogue, NamesAreUniqueWithinEachManifest) {
    // A repeated name is dropped with a warning; the first entry wins.
    for (const Json* manifest : {&mCharacters, &mLevelAssets}) {
        // The set starts afresh for each manifest, so a name that occurs once in both manifests
        // passes.
        std::set<std::string> names;
        for (const Json& entry : *manifest)
            EXPECT_TRUE(names.insert(StringMember(entry, "assetname")).second) << StringMember(entry, "assetname");
    }
}

TEST_F(ShippedCatalogue, CharactersAreAvatarsWithKnownEnumsLockAndVoiceTypes) {
    std::set<std::string> enums;
    for (const Json& c : mCharacters) {
        const std::string name = StringMember(c, "assetname");
        SCOPED_TRACE(name);
        const Json* isAvatar = JsonReader::Member(c, "isavatar");
        // The flag must be written, be a boolean and be true. The string "true" fails on the
        // second condition.
        ASSERT_TRUE(isAvatar && isAvatar->is_boolean() && isAvatar->get<bool>());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "_characters/Rarov" gives 0, and a name with the prefix further in gives npos.
        EXPECT_EQ(name.rfind("_characters/", 0), 0u);
        EXPECT_TRUE(HasLocalizedText(StringMember(c, "locstring"))) << "the carousel shows the name";
        const std::string characterEnum = StringMember(c, "avatarenum");
        EXPECT_EQ(CHARACTER_ENUMS.count(characterEnum), 1u) << characterEnum;
        EXPECT_NE(characterEnum, "NONE");
        EXPECT_TRUE(enums.insert(characterEnum).second) << "old saves map this enum to one character only";
        const std::string lock = StringMember(c, "locktype");
        // An absent locktype reads as an empty string and matches neither name, so the key is
        // mandatory. The same holds for voicetype below.
        EXPECT_TRUE(lock == "NONE" || lock == "LOCK_WITH_COINS") << lock;
        const std::string voice = StringMember(c, "voicetype");
        EXPECT_TRUE(voice == "NONE" || voice == "MALE" || voice == "FEMALE") << voice;
        const Json* flipped = JsonReader::Member(c, "flipped");
        EXPECT_TRUE(!flipped || flipped->is_boolean());
        EXPECT_GT(JsonReader::GetFloat(c, "scale"), 0.0f) << "scale 0 would shrink the model away";
    }
}

TEST_F(ShippedCatalogue, CharacterGuidsAreDistinctRandomV4InTheWrittenForm) {
    std::set<std::string> guids;
    for (const Json& c : mCharacters) {
        const std::string text = StringMember(c, "avatarguid");
        SCOPED_TRACE(StringMember(c, "assetname") + " " + text);
        auto guid = Frostrun::Guid::Parse(text);
        // This must stay fatal, since the lines below dereference the optional.
        ASSERT_TRUE(guid.has_value());
        EXPECT_FALSE(guid->IsZero());
        // Printing the parsed value and comparing it with the source text catches spellings that
        // parse but would not match a stored GUID as a string.
        EXPECT_EQ(guid->ToString(), text) << "preferences and saves hold the lower-case 8-4-4-4-12 form";
        // The length is asserted before single characters are read at positions 14 and 19.
        ASSERT_EQ(text.size(), 36u);
        // In the 8-4-4-4-12 form the third group starts at 8+1+4+1 = 14 and the fourth at 14+4+1 =
        // 19. PLACEHOLDER_GUID has '4' at 14 and 'b' at 19, so it passes both this check and the
        // next.
        EXPECT_EQ(text[14], '4') << "version 4";
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << "RFC 4122 variant";
        EXPECT_TRUE(guids.insert(text).second) << "repeated GUID";
    }
}

TEST_F(ShippedCatalogue, PricesMatchLockTypes) {
    for (const Json& c : mCharacters) {
        SCOPED_TRACE(StringMember(c, "assetname"));
        const Json* cost = JsonReader::Member(c, "unlockcost");
        // The assertion also proves that cost is not null, because IsWholeNumber refuses a null
        // pointer. A free character therefore has to write its 0 explicitly.
        ASSERT_TRUE(IsWholeNumber(cost));
        if (StringMember(c, "locktype") == "LOCK_WITH_COINS") {
            EXPECT_GT(cost->get<float>(), 0.0f) << "a coin lock needs a price";
        } else {
            EXPECT_EQ(cost->get<float>(), 0.0f) << "a free character shows no price";
        }
    }
}

TEST_F(ShippedCatalogue, CharacterJumpAndSpeedValuesArePlausible) {
    struct Range {
        const char* key;
        // Both ends are inclusive, so a jumpheight of exactly 1.0 or 6.0 passes.
        float min, max;
    } ranges[] = {{"jumpheight", 1.0f, 6.0f}, {"jumpduration", 0.3f, 1.2f}, {"speed", 10.0f, 30.0f}};
    int withAllThree = 0;
    for (const Json& c : mCharacters) {
        SCOPED_TRACE(StringMember(c, "assetname"));
        // Counts how many of the three keys this character has. A character with only two is still
        // range-checked but does not add to withAllThree.
        int present = 0;
        for (const Range& r : ranges) {
            const Json* value = JsonReader::Member(c, r.key);
            if (!value) continue;
            ++present;
            ASSERT_TRUE(value->is_number()) << r.key;
            EXPECT_GE(value->get<float>(), r.min) << r.key;
            EXPECT_LE(value->get<float>(), r.max) << r.key;
        }
        if (present == 3) ++withAllThree;
    }
    // Each key is optional on its own, so without this floor a manifest that had lost all of them
    // would pass the loop above untouched.
    EXPECT_GE(withAllThree, 5);
}

TEST_F(ShippedCatalogue, CharacterBoostsNameBoostsOfTheTable) {
    for (const Json& c : mCharacters) {
        SCOPED_TRACE(StringMember(c, "assetname"));
        // The set belongs to one character: two characters may share a boost, but one character
        // may not list it in two slots.
        std::set<std::string> own;
        for (const char* key : {"boostitemname", "boostitemname2", "boostitemname3"}) {
            const Json* value = JsonReader::Member(c, key);
            if (!value) continue;
            ASSERT_TRUE(value->is_string()) << key;
            const std::string boost = value->get<std::string>();
            EXPECT_EQ(mBoostNames.count(boost), 1u) << key << " " << boost << " is not in boosts.json";
            EXPECT_TRUE(own.insert(boost).second) << "the same boost twice";
        }
        // The loader appends whatever is present, so a gap only hides a typo.
        if (JsonReader::Member(c, "boostitemname3")) {
            // Together with the next check this demands that slots fill from the front. Slots 1
            // and 3 without 2 fail here, and slot 2 alone fails below.
            EXPECT_NE(JsonReader::Member(c, "boostitemname2"), nullptr);
        }
        if (JsonReader::Member(c, "boostitemname2")) {
            EXPECT_NE(JsonReader::Member(c, "boostitemname"), nullptr);
        }
    }
}

TEST_F(ShippedCatalogue, TheCarouselStartsOnAFreeCharacterAndEndsOnThePlaceholder) {
    // Pointers are sorted instead of entries, which leaves mCharacters in file order and copies no
    // Json. They stay valid because the array is not changed during the test.
    std::vector<const Json*> sorted;
    for (const Json& c : mCharacters) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Json* a, const Json* b) {
        return JsonReader::GetInt(*a, "sortorder") < JsonReader::GetInt(*b, "sortorder");
    });
    // Fatal, because front() and back() below need a non-empty vector.
    ASSERT_GE(sorted.size(), 7u) << "six playable characters and the placeholder";
    EXPECT_EQ(StringMember(*sorted.front(), "locktype"), "NONE") << "the first character is selected for a new player";
    EXPECT_EQ(StringMember(*sorted.back(), "avatarguid"), PLACEHOLDER_GUID);
    std::set<int> orders;
    // Equal sort orders would leave the carousel position to the order in the file, so each value
    // may occur once.
    for (const Json* c : sorted) EXPECT_TRUE(orders.insert(JsonReader::GetInt(*c, "sortorder")).second);
}

TEST_F(ShippedCatalogue, TheFallbackModelExists) {
    // A GUID the catalogue lacks shows this model.
    bool bListed = false;
    for (const Json& c : mCharacters) bListed = bListed || StringMember(c, "assetname") == "_characters/Rarov";
    // Both halves are needed: the model must be listed among the characters, and its template file
    // must exist.
    EXPECT_TRUE(bListed);
    EXPECT_TRUE(TemplateFileExists("_characters/Rarov"));
}

TEST_F(ShippedCatalogue, LevelAssetsArePlainEntries) {
    for (const Json& entry : mLevelAssets) {
        const Json* isAvatar = JsonReader::Member(entry, "isavatar");
        // Leaving isavatar out is the same as writing false here; true or a value of another kind
        // fails.
        EXPECT_TRUE(!isAvatar || (isAvatar->is_boolean() && !isAvatar->get<bool>())) << StringMember(entry, "assetname");
    }
}

TEST_F(ShippedCatalogue, LevelAssetsHoldEveryTemplateTheGamePlacesByName) {
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"StageChunk", "default track piece"},
        {"Coin", "default pickup of the pickup table"},
        {"CoinBig", "big coin"},
        {"PickupQuestionMark", "random-pickup marker"},
        {"StatusEffectMagnet", "coin-magnet effect object"},
        {"StatusEffectShield", "shield bubble on the rider"},
        {"SlalomTracker", "pooled slalom tracker"},
        {"Checkpoint", "checkpoint"},
        {"Checkpoint_Wide", "wide checkpoint"},
        {"PickupLife", "extra-life pickup"},
        {"PickupMagnet", "magnet pickup"},
        {"PickupShield", "shield pickup"},
        {"PickupFruitApple", "fruit pickup"},
        {"PickupPointStar", "point pickup"},
        {"BreakableFence", "breakable fence"},
        {"BreakableSnowman", "breakable snowman"},
        {"HazardLog", "log"},
        {"HazardWall", "wall"},
        {"HazardPit", "pit"},
        {"HazardMovingSnowball", "moving hazard"},
        {"RampSmall", "small ramp"},
        {"RampMedium", "medium ramp"},
        {"RampLarge", "large ramp"},
        {"SlalomGateStart", "slalom start"},
        {"SlalomGateEnd", "slalom end"},
        {"SlalomFlagLeft", "left slalom flag"},
        {"SlalomFlagRight", "right slalom flag"},
        {"FinishGate", "finish gate"},
    };
    // Only the level-asset manifest counts, so a template file that exists but is not listed still
    // fails. That each listed name has a file is checked by
    // BothManifestsReadTheCommonKeysWithTheirTypes.
    for (const Case& c : cases) EXPECT_EQ(mAssetNames.count(c.name), 1u) << c.name << " (" << c.why << ")";
}

TEST_F(ShippedCatalogue, CopiesCoverACourseOfTrackPieces) {
    // A copy made during a run costs a template build, so a course of track
    // pieces and the coin lines they carry are made before the first run.
    const int pieces = [&] {
        for (const Json& entry : mLevelAssets)
            if (StringMember(entry, "assetname") == "StageChunk") return JsonReader::GetInt(entry, "initialnum");
        // Without a StageChunk entry the count is 0, which fails the check for at least 8 below
        // instead of going unnoticed.
        return 0;
    }();
    EXPECT_GE(pieces, 8);
    for (const Json& entry : mLevelAssets) {
        const std::string name = StringMember(entry, "assetname");
        if (name == "Coin") {
            // The coin requirement grows with the number of pieces: 8 pieces need at least 80
            // coins, 12 need 120. Raising initialnum of StageChunk may therefore mean raising that
            // of Coin too.
            EXPECT_GE(JsonReader::GetInt(entry, "initialnum"), 10 * pieces) << "coin lines on every piece";
        }
    }
}

TEST_F(ShippedCatalogue, JumpOverBonusesComeWithTextAndATrigger) {
    for (const Json& entry : mLevelAssets) {
        const std::string name = StringMember(entry, "assetname");
        SCOPED_TRACE(name);
        const bool bBonus = JsonReader::GetInt(entry, "jumpoverpoints") > 0;
        // Comparing the two conditions catches both mistakes: points without a text, and a text
        // without points.
        EXPECT_EQ(bBonus, JsonReader::Member(entry, "jumpovertext") != nullptr) << "the pop-up reads text and points";
        // A missing template is already reported by the common-keys test, so it is passed over
        // here rather than failing a second time as a parse error.
        if (bBonus && TemplateFileExists(name)) {
            EXPECT_TRUE(TreeHasTag(LoadTemplateJson(name), "JumpOver")) << "no collider pays the bonus";
        }
    }
}

TEST_F(ShippedCatalogue, TemplatesCarryTheCollidersTheRiderReactsTo) {
    struct Case {
        const char* name;
        const char* tag;
    } cases[] = {
        {"Coin", "Pickup"},           {"CoinBig", "Pickup"},           {"PickupLife", "Pickup"},
        {"PickupMagnet", "Pickup"},   {"PickupShield", "Pickup"},      {"PickupQuestionMark", "Pickup"},
        {"PickupFruitApple", "Pickup"}, {"PickupFruitCherry", "Pickup"}, {"PickupPointStar", "Pickup"},
        {"BreakableFence", "Breakable"}, {"BreakableSnowman", "Breakable"},
        {"HazardLog", "Hazard"},      {"HazardLog", "LogBounce"},      {"HazardLogLong", "LogBounce"},
        {"HazardRock", "Hazard"},     {"HazardTree", "Hazard"},        {"HazardWall", "Hazard"},
        {"HazardWallLow", "Hazard"},  {"HazardPit", "PitFall"},        {"HazardMovingSnowball", "Hazard"},
        {"HazardMovingPenguin", "Hazard"}, {"SnowBump", "AutoJumpCollider"}, {"RampSmall", "Rideable"},
        {"RampMedium", "Rideable"},   {"RampLarge", "Rideable"},       {"FinishGate", "FinishLineHit"},
        {"StageChunk", "TreadmillPlane"}, {"StageChunk", "OutOfBounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.tag);
        // Stops at the first absent file, so the rows after it are not checked in that run.
        ASSERT_TRUE(TemplateFileExists(c.name));
        EXPECT_TRUE(TreeHasTag(LoadTemplateJson(c.name), c.tag));
    }
    for (const char* flag : {"SlalomFlagLeft", "SlalomFlagRight"})
        EXPECT_TRUE(TreeHasLayer(LoadTemplateJson(flag), "SlalomGate")) << flag << ": the tracker finds flags by layer";
}

TEST_F(ShippedCatalogue, EveryShippedTemplateIsNamedByTheData) {
    // An unreferenced file usually means a misspelt name in a manifest.
    std::set<std::string> referenced = mAssetNames;
    for (const Json& c : mCharacters) referenced.insert(StringMember(c, "assetname"));
    for (const std::string& name : TemplatesPlacedByScenes()) referenced.insert(name);
    for (const std::string& name : ShippedTemplateNames()) {
        const std::string broken = "_Broken";
        // A "_Broken" template passes if its base name is referenced: "BreakableFence_Broken" has
        // 21 characters, and dropping 7 leaves "BreakableFence". The size test comes first so the
        // subtraction cannot wrap around, and it also refuses a file named just "_Broken".
        const bool bBrokenVersion = name.size() > broken.size() &&
                                    name.compare(name.size() - broken.size(), broken.size(), broken) == 0 &&
                                    referenced.count(name.substr(0, name.size() - broken.size()));
        EXPECT_TRUE(referenced.count(name) || bBrokenVersion) << name;
    }
}

TEST_F(ShippedCatalogue, SiblingsHaveDistinctNamesSoPathsResolve) {
    // Components reach parts by relative paths such as "Body/Head".
    for (const std::string& name : ShippedTemplateNames()) {
        SCOPED_TRACE(name);
        const Json root = LoadTemplateJson(name);
        ASSERT_TRUE(root.is_object());
        const Json* rootChildren = JsonReader::Member(root, "children");
        EXPECT_TRUE(rootChildren && rootChildren->is_array() && !rootChildren->empty()) << "a template with no parts";
        Walk(root, [&](const Json& node) {
            // A new set for each node, because names need to differ only among children of the
            // same parent; "Head" may occur again under another one.
            std::set<std::string> names;
            const Json* children = JsonReader::Member(node, "children");
            // Leaves only the callback for this node; Walk carries on with the rest of the tree.
            if (!children || !children->is_array()) return;
            for (const Json& child : *children) {
                // Children without a name read as empty strings, so two nameless siblings also
                // count as a repeat.
                EXPECT_TRUE(names.insert(StringMember(child, "name")).second)
                    << StringMember(node, "name") << " has two children named " << StringMember(child, "name");
            }
        });
    }
}

TEST(ShippedTemplates, EveryTemplateBuildsWithoutErrors) {
    // Components and the resource root are set up before the first Instantiate, which needs both
    // to build a template from its file.
    Frostrun::RegisterGameComponents(); // the components the game's templates name
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    Engine::Runtime runtime;
    for (const std::string& name : ShippedTemplateNames()) {
        SCOPED_TRACE(name);
        // Created inside the loop, so the counts below belong to the current template and the
        // trace names the culprit.
        Engine::LogCapture capture;
        Engine::GameObject* copy = Engine::Resources::Instantiate(runtime.GetScene(), name);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
        // For "_characters/Rarov" the slash is at 11, so the piece starts at 12 and the copy must
        // be called "Rarov(Clone)". Without a slash find_last_of gives npos, and adding 1 wraps to
        // 0, which keeps the whole name.
        const std::string lastPiece = name.substr(name.find_last_of('/') + 1);
        EXPECT_EQ(copy->Name(), lastPiece + "(Clone)");
        EXPECT_GT(copy->ChildCount(), 0);
    }
}
