// The shipped world map: every level complete and loadable, tags and endless
// levels where the game looks for them, scores and unlocks that make a
// progression a player can actually climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "data/ShippedData.h"

using Engine::Json;
using Engine::JsonReader;
using namespace ShippedData;

namespace {

// A flat copy of the level members that the progression checks compare, so they need not go back
// to the Json. IsRegular leaves out endless levels and those tagged "tutorial"; a level tagged
// "main" still counts as regular.
struct Level {
    int worldId = 0;
    int levelId = 0;
    std::string name;
    std::string file;
    std::string tag;
    std::string leaderboard;
    int unlockStars = 0;
    int thresholds[3] = {};
    int trophy = 0;
    bool bEndless = false;
    bool IsRegular() const { return !bEndless && tag != "tutorial"; }
};

// Loads the map afresh for each test. Checks on raw members and their types read mDoc, while
// checks on values and order read the parsed mLevels.
class ShippedWorlds : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may index mDoc[0] and
    // mDoc[1] without checking the shape again.
    void SetUp() override {
        mDoc = Load("worlds.json");
        ASSERT_TRUE(mDoc.is_array());
        ASSERT_EQ(mDoc.size(), 2u) << "the file is [worlds, levels]";
        ASSERT_TRUE(mDoc[0].is_array());
        ASSERT_TRUE(mDoc[1].is_array());
        for (const Json& world : mDoc[0]) mWorldIds.push_back(JsonReader::GetInt(world, "worldid"));
        for (const Json& level : mDoc[1]) {
            Level l;
            l.worldId = JsonReader::GetInt(level, "worldid");
            l.levelId = JsonReader::GetInt(level, "levelid");
            l.name = StringMember(level, "name");
            l.file = StringMember(level, "levelfile");
            l.tag = StringMember(level, "tag");
            l.leaderboard = StringMember(level, "googleleaderboard");
            l.unlockStars = JsonReader::GetInt(level, "unlockstars");
            l.thresholds[0] = JsonReader::GetInt(level, "threshold1");
            l.thresholds[1] = JsonReader::GetInt(level, "threshold2");
            l.thresholds[2] = JsonReader::GetInt(level, "threshold3");
            l.trophy = JsonReader::GetInt(level, "trophy1");
            l.bEndless = JsonReader::GetBool(level, "endless");
            mLevels.push_back(l);
        }
    }

    // Returns pointers into mLevels in file order. They stay valid because mLevels stops growing
    // once SetUp has returned.
    std::vector<const Level*> LevelsOf(int worldId) const {
        std::vector<const Level*> levels;
        for (const Level& l : mLevels)
            if (l.worldId == worldId) levels.push_back(&l);
        return levels;
    }

    Json mDoc;
    std::vector<int> mWorldIds; // file order
    std::vector<Level> mLevels; // file order
};

} // namespace

TEST_F(ShippedWorlds, WorldsHaveUniquePositiveIdsAndLocalizedNames) {
    // The set serves two checks: a failed insert reveals a repeated id, and its size at the end
    // counts distinct worlds rather than rows.
    std::set<int> ids;
    for (const Json& world : mDoc[0]) {
        SCOPED_TRACE(JsonReader::Dump(world));
        // A world without either key is dropped by the loader without a word.
        ASSERT_TRUE(IsWholeNumber(JsonReader::Member(world, "worldid")));
        const int id = JsonReader::GetInt(world, "worldid");
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "repeated world id";
        const std::string name = StringMember(world, "name");
        EXPECT_TRUE(HasLocalizedText(name)) << "world name key " << name;
    }
    // A floor rather than an exact count, so further worlds can be added without touching this
    // test.
    EXPECT_GE(ids.size(), 3u);
}

TEST_F(ShippedWorlds, EveryLevelHasEveryMemberTheLoaderRequiresWithItsType) {
    // A level missing any of these is skipped silently, so a typo loses a level.
    const char* numbers[] = {"levelid", "worldid", "unlockstars", "targetscore", "threshold1", "threshold2",
                             "threshold3", "trophy1", "maxspeed", "secondchancedist"};
    for (const Json& level : mDoc[1]) {
        SCOPED_TRACE(JsonReader::Dump(level));
        // The key gets its own trace, so a failure names both the level and the member at fault.
        for (const char* key : numbers) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(IsWholeNumber(JsonReader::Member(level, key))) << "numbers are truncated to integers";
            // Zero passes for this whole group because, for example, an open level has unlockstars
            // 0. Members that must be positive are checked separately, as maxspeed is below and
            // threshold1 is in the star test.
            EXPECT_GE(JsonReader::GetInt(level, key), 0);
        }
        // The pointer is tested before the type, so a missing member fails the check instead of
        // being dereferenced.
        const Json* endless = JsonReader::Member(level, "endless");
        EXPECT_TRUE(endless && endless->is_boolean());
        for (const char* key : {"name", "levelfile"}) {
            const Json* text = JsonReader::Member(level, key);
            EXPECT_TRUE(text && text->is_string() && !text->get<std::string>().empty()) << key;
        }
        // These two may be absent, but a member that is present with another type, such as a
        // number, still fails.
        for (const char* key : {"tag", "googleleaderboard"}) {
            const Json* optional = JsonReader::Member(level, key);
            EXPECT_TRUE(!optional || optional->is_string()) << key << " is read only as a string";
        }
        EXPECT_GT(JsonReader::GetInt(level, "maxspeed"), 0);
    }
}

TEST_F(ShippedWorlds, LevelsBelongToAWorldAndHaveUniqueIdsWithinIt) {
    // The key is the pair of world and level id, so level 1 may appear in world 1 and again in
    // world 2, but not twice in world 1.
    std::set<std::pair<int, int>> seen;
    for (const Level& l : mLevels) {
        SCOPED_TRACE(l.name);
        EXPECT_NE(std::find(mWorldIds.begin(), mWorldIds.end(), l.worldId), mWorldIds.end())
            << "a level of an unknown world is never read";
        EXPECT_GT(l.levelId, 0) << "level 0 means no level";
        EXPECT_TRUE(seen.insert({l.worldId, l.levelId}).second) << "repeated level id in world " << l.worldId;
    }
}

TEST_F(ShippedWorlds, LevelNamesAreLocalized) {
    for (const Level& l : mLevels) EXPECT_TRUE(HasLocalizedText(l.name)) << l.name;
}

TEST_F(ShippedWorlds, LevelFilesArePlainUniqueJsonNames) {
    // The builder asks for "gamedata/levels/" + name, then the built-in copy of
    // the name cut at its last dot, so the name itself carries no folder.
    std::set<std::string> files;
    for (const Level& l : mLevels) {
        SCOPED_TRACE(l.file);
        EXPECT_TRUE(files.insert(l.file).second) << "two levels build the same file";
        // ".json" is five characters long, so a longer name has at least one character in front of
        // the extension.
        EXPECT_GT(l.file.size(), 5u);
        EXPECT_EQ(l.file.substr(l.file.size() - 5), ".json");
        // Rejects both kinds of slash and the space; the next check rejects two dots in a row
        // anywhere in the name.
        EXPECT_EQ(l.file.find_first_of("/\\ "), std::string::npos);
        EXPECT_EQ(l.file.find(".."), std::string::npos);
    }
}

TEST_F(ShippedWorlds, TutorialAndMainTagsEachNameOneOpenRegularLevel) {
    struct Case {
        const char* tag;
    } cases[] = {{"tutorial"}, {"main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::vector<const Level*> tagged;
        for (const Level& l : mLevels)
            if (l.tag == c.tag) tagged.push_back(&l);
        // This must be an ASSERT because the lines after it read tagged[0], which does not exist
        // when no level carries the tag.
        ASSERT_EQ(tagged.size(), 1u) << "the play button looks levels up by this tag";
        // The check reads bEndless and not IsRegular, since IsRegular is false for the tutorial
        // level by definition.
        EXPECT_FALSE(tagged[0]->bEndless);
        EXPECT_EQ(tagged[0]->unlockStars, 0) << "a new player must be able to play it";
    }
}

TEST_F(ShippedWorlds, EveryWorldHasSixRegularLevelsAndOneEndlessLevelWithALeaderboard) {
    // Declared outside the world loop, so a leaderboard shared by endless levels of two different
    // worlds is caught as well.
    std::set<std::string> boards;
    for (int worldId : mWorldIds) {
        SCOPED_TRACE("world " + std::to_string(worldId));
        int regular = 0, endless = 0;
        for (const Level* l : LevelsOf(worldId)) {
            if (l->IsRegular()) ++regular;
            // Covers the tutorial too: whatever is not endless must come without a leaderboard.
            if (!l->bEndless) {
                EXPECT_TRUE(l->leaderboard.empty()) << l->name << ": leaderboards post endless scores only";
                continue;
            }
            ++endless;
            EXPECT_FALSE(l->leaderboard.empty()) << l->name;
            EXPECT_TRUE(boards.insert(l->leaderboard).second) << "shared leaderboard " << l->leaderboard;
        }
        // Six is the minimum for regular levels and more are accepted, while the endless count has
        // to be exactly one.
        EXPECT_GE(regular, 6);
        EXPECT_EQ(endless, 1);
    }
}

// Together the four checks give 0 < threshold1 < threshold2 < threshold3 < trophy, with no two
// equal. Endless levels and the tutorial are held to the same chain.
TEST_F(ShippedWorlds, StarThresholdsAscendAndTheTrophyIsAboveThreeStars) {
    for (const Level& l : mLevels) {
        SCOPED_TRACE(l.name);
        EXPECT_GT(l.thresholds[0], 0) << "a score of 0 would earn a star";
        EXPECT_LT(l.thresholds[0], l.thresholds[1]);
        EXPECT_LT(l.thresholds[1], l.thresholds[2]);
        EXPECT_GT(l.trophy, l.thresholds[2]);
    }
}

// Compares neighbouring worlds by their extremes: the lowest value of a world must beat the
// highest of the world before it. If first-star scores in one world run from 100 to 600, the next
// world has to start at 601 or more. Stars are judged by threshold1 alone.
TEST_F(ShippedWorlds, ScoresRiseFromWorldToWorld) {
    struct Span {
        // The minimums start at the largest int and the maximums at 0, so the first regular level
        // replaces the minimums and any positive score replaces the maximums.
        int minStar = INT32_MAX, maxStar = 0, minTrophy = INT32_MAX, maxTrophy = 0, endlessTrophy = 0;
    };
    std::vector<Span> spans;
    for (int worldId : mWorldIds) {
        Span s;
        for (const Level* l : LevelsOf(worldId)) {
            // Read before the regular filter, which would otherwise skip the endless level and
            // leave its trophy at 0.
            if (l->bEndless) s.endlessTrophy = l->trophy;
            if (!l->IsRegular()) continue;
            s.minStar = std::min(s.minStar, l->thresholds[0]);
            s.maxStar = std::max(s.maxStar, l->thresholds[0]);
            s.minTrophy = std::min(s.minTrophy, l->trophy);
            s.maxTrophy = std::max(s.maxTrophy, l->trophy);
        }
        spans.push_back(s);
    }
    // Starts at 1 because the first world has nothing to be compared with. One span is pushed per
    // world id, so index i means the same world in spans and in mWorldIds, and the order of worlds
    // in the file is the order of difficulty.
    for (size_t i = 1; i < spans.size(); ++i) {
        SCOPED_TRACE("world " + std::to_string(mWorldIds[i]));
        EXPECT_GT(spans[i].minStar, spans[i - 1].maxStar);
        EXPECT_GT(spans[i].minTrophy, spans[i - 1].maxTrophy);
        EXPECT_GT(spans[i].endlessTrophy, spans[i - 1].endlessTrophy);
    }
}

// Walks a world in file order and compares neighbours strictly, so two regular levels with the
// same unlock cost fail, and so does a pair listed in the wrong order.
TEST_F(ShippedWorlds, RegularLevelsWithinAWorldGetHarderAndUnlockInOrder) {
    for (int worldId : mWorldIds) {
        SCOPED_TRACE("world " + std::to_string(worldId));
        const Level* previous = nullptr;
        for (const Level* l : LevelsOf(worldId)) {
            if (!l->IsRegular()) continue;
            if (previous) {
                SCOPED_TRACE(l->name);
                EXPECT_GT(l->thresholds[0], previous->thresholds[0]);
                EXPECT_GT(l->unlockStars, previous->unlockStars);
            }
            // Reached for regular levels alone, so a tutorial or endless level lying between two
            // regular ones does not break the comparison.
            previous = l;
        }
    }
}

TEST_F(ShippedWorlds, EveryLockedLevelCanBeReachedWithStarsFromEasierLevels) {
    // Taking levels in order of their unlock cost, the stars of the levels
    // already open (three each at best) must pay for the next one.
    std::vector<const Level*> byCost;
    for (const Level& l : mLevels) byCost.push_back(&l);
    std::stable_sort(byCost.begin(), byCost.end(),
                     [](const Level* a, const Level* b) { return a->unlockStars < b->unlockStars; });
    // Each level is checked against the strictly cheaper ones. With costs 0, 0 and 5, the third
    // level sees 2 * 3 = 6 stars and passes; with a cost of 7 it would fail. Since the cheaper
    // levels pass the same check, the whole chain can be climbed from the free levels up.
    for (const Level* l : byCost) {
        int reachable = 0;
        // Levels of equal cost do not count towards each other, because neither can be open before
        // the other is paid for. Tutorial and endless levels add their three stars like the rest.
        for (const Level* other : byCost)
            if (other->unlockStars < l->unlockStars) reachable += 3;
        EXPECT_LE(l->unlockStars, reachable) << l->name;
    }
}

TEST_F(ShippedWorlds, TheDefaultSelectionNamesALevel) {
    // A fresh install selects world 1, level 1 before any map check runs.
    const bool bFound = std::any_of(mLevels.begin(), mLevels.end(),
                                    [](const Level& l) { return l.worldId == 1 && l.levelId == 1; });
    EXPECT_TRUE(bFound);
}
