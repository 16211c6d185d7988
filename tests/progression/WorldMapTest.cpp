// World map: loading the worlds-and-levels file, look-ups by id and tag, stars,
// trophies, unlocks and the star total over the best scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "progression/GameMap.h"

namespace {

using Engine::Json;
using Engine::LogLevel;
using Frostrun::GameMap;
using Frostrun::LevelInfo;
using Frostrun::WorldAndLevel;

// A parse error is recorded with EXPECT, since the fatal ASSERT macros cannot be used in a
// function that returns a value. The caller then goes on with a default Json.
Json Parse(const std::string& text) {
    auto result = Engine::JsonReader::Parse(text);
    EXPECT_TRUE(result.value.has_value()) << result.error;
    return result.value ? *result.value : Json();
}

// A complete level object; `extra` is spliced in (e.g. ", \"tag\": \"main\"").
std::string Level(int worldId, int levelId, const std::string& extra = "", const std::string& drop = "") {
    // Values are raw JSON text, so strings bring their own quotes. A vector keeps the members in a
    // fixed order, which makes the output identical for equal arguments. The thresholds 100, 200
    // and 300 are what the star tests further down count with.
    std::vector<std::pair<std::string, std::string>> members = {
        {"levelid", std::to_string(levelId)}, {"worldid", std::to_string(worldId)},
        {"name", "\"ui_level_" + std::to_string(levelId) + "\""}, {"unlockstars", "0"},
        {"targetscore", "1500"}, {"threshold1", "100"}, {"threshold2", "200"}, {"threshold3", "300"},
        {"trophy1", "400"}, {"maxspeed", "30"}, {"secondchancedist", "250"}, {"endless", "false"},
        {"levelfile", "\"level_" + std::to_string(worldId) + "_" + std::to_string(levelId) + ".json\""}};
    std::string text = "{";
    bool bFirst = true;
    for (const auto& [key, value] : members) {
        // Leaving a key out here and passing it again through extra replaces its value without
        // writing the key twice.
        if (key == drop) continue;
        if (!bFirst) text += ", ";
        text += "\"" + key + "\": " + value;
        bFirst = false;
    }
    // The extra text follows the last member directly, so it has to start with its own comma.
    return text + extra + "}";
}

// The document is an array of two arrays, worlds first and levels second. Levels are not nested in
// their world; they name it through their worldid.
std::string File(const std::string& worlds, const std::string& levels) {
    return "[[" + worlds + "], [" + levels + "]]";
}

// The parsed document dies when this function returns, so the map must hold its own copies of the
// names, tags and file names that tests read later.
GameMap Load(const std::string& text) {
    Json doc = Parse(text);
    GameMap map;
    map.LoadWorlds(&doc);
    return map;
}

// The shape of the metrics store's high-score list the map reads.
struct ScoreEntry {
    int32_t WorldID;
    int32_t LevelID;
    int32_t Score;
};
// CalculateTotalStars accepts any type with a HighScoreList of such entries, so the star total can
// be tested without a metrics store.
struct ScoreList {
    std::vector<ScoreEntry> entries;
    const std::vector<ScoreEntry>& HighScoreList() const { return entries; }
};

TEST(WorldMapLoad, ReadsEveryFieldOfACompleteLevel) {
    // Two numbers carry fractions to show the conversion to int: 5.9 becomes 5 and 200.7 becomes
    // 200, cut and not rounded.
    GameMap map = Load(File(R"({"worldid": 1, "name": "ui_world_1"})",
                            R"({"levelid": 3, "worldid": 1, "name": "ui_lvl", "unlockstars": 5.9,
                                "targetscore": 1500, "threshold1": 100, "threshold2": 200.7,
                                "threshold3": 300, "trophy1": 400, "maxspeed": 31, "secondchancedist": 250,
                                "endless": true, "levelfile": "w1_l3.json", "tag": "main",
                                "googleleaderboard": "CgkI_board"})"));
    // The count is asserted before Worlds()[0] is read, as indexing an empty list would be
    // undefined behaviour.
    ASSERT_EQ(map.NumWorlds(), 1);
    EXPECT_EQ(map.Worlds()[0].ID(), 1);
    EXPECT_EQ(map.Worlds()[0].Name(), "ui_world_1");
    const LevelInfo* level = map.GetLevel(1, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "ui_lvl");
    EXPECT_EQ(level->UnlockStars(), 5); // truncated
    EXPECT_EQ(level->TargetScore(), 1500);
    EXPECT_EQ(level->StarLevels()[0], 100);
    EXPECT_EQ(level->StarLevels()[1], 200);
    EXPECT_EQ(level->StarLevels()[2], 300);
    EXPECT_EQ(level->TrophyScore(), 400);
    EXPECT_EQ(level->MaxSpeed(), 31);
    EXPECT_EQ(level->SecondChanceDist(), 250);
    EXPECT_TRUE(level->Endless());
    EXPECT_EQ(level->LevelFilename(), "w1_l3.json");
    EXPECT_EQ(level->Tag(), "main");
    EXPECT_EQ(level->GoogleLeaderboardID(), "CgkI_board");
}

TEST(WorldMapLoad, OptionalAndLooseMembers) {
    // The second level is made by editing text: the 16 characters of the endless member are
    // overwritten with a string value. Level(1, 2) is built twice, once to edit and once to find
    // the position, which works because both texts are the same. If the spacing in Level changes,
    // the search text and the length here must change with it.
    GameMap map = Load(File(R"({"worldid": 1, "name": "w"})",
                            Level(1, 1, R"(, "tag": 7, "googleleaderboard": null)") + "," +
                                Level(1, 2).replace(Level(1, 2).find("\"endless\": false"), 16, "\"endless\": \"yes\"") +
                                "," + Level(1, 3)));
    ASSERT_NE(map.GetLevel(1, 1), nullptr);
    EXPECT_EQ(map.GetLevel(1, 1)->Tag(), "");                 // not a string: ignored
    EXPECT_EQ(map.GetLevel(1, 1)->GoogleLeaderboardID(), "");
    ASSERT_NE(map.GetLevel(1, 2), nullptr);
    EXPECT_FALSE(map.GetLevel(1, 2)->Endless());               // anything but a boolean is false
    EXPECT_EQ(map.GetLevel(1, 3)->Tag(), "");                  // absent
}

TEST(WorldMapLoad, EveryRequiredLevelKeyIsNeeded) {
    // These keys have to match the members that Level writes. A key that Level does not know would
    // drop nothing, and the level expected to vanish would still load.
    const char* keys[] = {"levelid",  "worldid",  "name",    "unlockstars",      "targetscore",
                          "threshold1", "threshold2", "threshold3", "trophy1", "maxspeed",
                          "secondchancedist", "endless", "levelfile"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Level 1 lacks the key and level 2 is complete, so a single bad level must cost neither
        // its neighbour nor its world.
        GameMap map = Load(File(R"({"worldid": 1, "name": "w"})", Level(1, 1, "", key) + "," + Level(1, 2)));
        ASSERT_EQ(map.NumWorlds(), 1);
        EXPECT_EQ(map.Worlds()[0].NumLevels(), 1);
        EXPECT_FALSE(map.IsWorldAndLevelValid(1, 1));
        EXPECT_TRUE(map.IsWorldAndLevelValid(1, 2));
    }
}

TEST(WorldMapLoad, WrongKindsCountAsMissing) {
    struct Case {
        const char* name;
        std::string level;
    };
    // Apart from the last case, each entry drops the good member and adds one of the wrong kind
    // under the same key. A numeric string such as "1" is not converted to a number.
    const Case cases[] = {
        {"string level id", Level(1, 1, R"(, "levelid": "1")", "levelid")},
        {"array threshold", Level(1, 1, R"(, "threshold2": [200])", "threshold2")},
        {"number name", Level(1, 1, R"(, "name": 5)", "name")},
        {"object level file", Level(1, 1, R"(, "levelfile": {})", "levelfile")},
        {"level not an object", "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world itself is valid, so it still loads, only without levels.
        GameMap map = Load(File(R"({"worldid": 1, "name": "w"})", c.level));
        ASSERT_EQ(map.NumWorlds(), 1);
        EXPECT_EQ(map.Worlds()[0].NumLevels(), 0);
    }
}

TEST(WorldMapLoad, IncompleteWorldsAreSkippedWithTheirLevels) {
    // Only world 4 is usable: the first lacks a name, the second an id, the third has its id as a
    // string, and 17 is not an object. Level 1/1 is complete but goes with its world.
    GameMap map = Load(File(R"({"worldid": 1}, {"name": "w2"}, {"worldid": "3", "name": "w3"}, 17, {"worldid": 4, "name": "w4"})",
                            Level(1, 1) + "," + Level(4, 1) + "," + Level(9, 1)));
    ASSERT_EQ(map.NumWorlds(), 1);
    EXPECT_EQ(map.Worlds()[0].ID(), 4);
    EXPECT_FALSE(map.IsWorldAndLevelValid(1, 1));
    EXPECT_TRUE(map.IsWorldAndLevelValid(4, 1));
    EXPECT_EQ(map.GetWorld(9), nullptr); // a level of an unknown world is never read
}

TEST(WorldMapLoad, KeepsFileOrderOfWorldsAndLevels) {
    // Ids are out of order and the levels of world 1 are split by one of world 3, so sorting by id
    // or grouping by position would both show up. Order matters because the tag look-ups depend on
    // it.
    GameMap map = Load(File(R"({"worldid": 3, "name": "c"}, {"worldid": 1, "name": "a"}, {"worldid": 2, "name": "b"})",
                            Level(1, 5) + "," + Level(3, 2) + "," + Level(1, 1) + "," + Level(1, 3)));
    ASSERT_EQ(map.NumWorlds(), 3);
    EXPECT_EQ(map.Worlds()[0].ID(), 3);
    EXPECT_EQ(map.Worlds()[1].ID(), 1);
    EXPECT_EQ(map.Worlds()[2].ID(), 2);
    const auto& levels = map.GetWorld(1)->Levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].ID(), 5);
    EXPECT_EQ(levels[1].ID(), 1);
    EXPECT_EQ(levels[2].ID(), 3);
    EXPECT_EQ(map.GetWorld(2)->NumLevels(), 0);
}

TEST(WorldMapLoad, DuplicatesKeepTheFirstAndWarn) {
    Engine::LogCapture capture;
    // The duplicates differ only in name and tag, which is how the checks below can tell that the
    // first of each was kept and not overwritten.
    GameMap map = Load(File(R"({"worldid": 1, "name": "first"}, {"worldid": 1, "name": "second"})",
                            Level(1, 1, R"(, "tag": "a")", "") + "," + Level(1, 1, R"(, "tag": "b")")));
    ASSERT_EQ(map.NumWorlds(), 1);
    EXPECT_EQ(map.Worlds()[0].Name(), "first");
    ASSERT_EQ(map.Worlds()[0].NumLevels(), 1);
    EXPECT_EQ(map.GetLevel(1, 1)->Tag(), "a");
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadWorlds skipped a world with an id already in the map: 1"));
    // Levels are reported as world/level, so 1/1 is level 1 of world 1.
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadWorlds skipped a level with an id already in its world: 1/1"));
}

TEST(WorldMapLoad, NonPositiveIdsAreSkipped) {
    Engine::LogCapture capture;
    // Zero and negative ids are refused one by one while level 2/1 still loads. This keeps the
    // pair 0, 0 free to mean "no level", as the tag look-up returns it.
    GameMap map = Load(File(R"({"worldid": 0, "name": "zero"}, {"worldid": 2, "name": "two"})",
                            Level(0, 1) + "," + Level(2, 0) + "," + Level(2, -4) + "," + Level(2, 1)));
    ASSERT_EQ(map.NumWorlds(), 1);
    EXPECT_EQ(map.GetWorld(2)->NumLevels(), 1);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadWorlds skipped a world whose id is not positive: 0"));
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadWorlds skipped a level whose id is not positive: 2/0"));
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadWorlds skipped a level whose id is not positive: 2/-4"));
}

TEST(WorldMapLoad, MalformedDocuments) {
    struct Case {
        const char* name;
        const char* text; // null: no JSON value at all
        bool bError;
        int worlds;
    };
    // Only the outer shape decides on an error: the document must be an array whose first element
    // is an array. A missing or wrong second element is tolerated and gives worlds without levels.
    const Case cases[] = {
        {"no value", nullptr, true, 0},
        {"object instead of array", R"({"worlds": []})", true, 0},
        {"empty array", "[]", true, 0},
        {"first element not an array", R"([{"worldid": 1, "name": "w"}, []])", true, 0},
        {"number", "42", true, 0},
        {"worlds without a level array", R"([[{"worldid": 1, "name": "w"}]])", false, 1},
        {"level array is an object", R"([[{"worldid": 1, "name": "w"}], {"a": 1}])", false, 1},
        {"both arrays empty", "[[], []]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        // The map is filled first so that each case also proves the old content is gone, even when
        // the new document is rejected.
        GameMap map = Load(File(R"({"worldid": 7, "name": "old"})", Level(7, 1))); // replaced by the load below
        if (c.text) {
            Json doc = Parse(c.text);
            map.LoadWorlds(&doc);
        } else {
            map.LoadWorlds(nullptr);
        }
        // Comparing with bError checks both directions: the message must appear for rejected
        // documents and must be absent for accepted ones.
        EXPECT_EQ(capture.HasExact(LogLevel::Error, "LoadWorlds recieved invalid JSON object"), c.bError);
        EXPECT_EQ(map.NumWorlds(), c.worlds);
        EXPECT_FALSE(map.IsWorldAndLevelValid(7, 1));
        for (const auto& world : map.Worlds()) EXPECT_EQ(world.NumLevels(), 0);
    }
}

TEST(WorldMapLookup, ByIdAndEndless) {
    GameMap map = Load(File(R"({"worldid": 1, "name": "a"}, {"worldid": 2, "name": "b"})",
                            Level(1, 1) + "," + Level(2, 1, R"(, "endless": true)", "endless")));
    struct Case {
        const char* name;
        int world, level;
        bool bValid, bEndless;
    };
    // Each world has a level 1 and neither has a level 2, so 2/1 is found and 1/2 is not. Asking
    // whether a missing level is endless answers false.
    const Case cases[] = {
        {"regular", 1, 1, true, false}, {"endless", 2, 1, true, true},   {"missing level", 1, 2, false, false},
        {"missing world", 3, 1, false, false}, {"none", 0, 0, false, false}, {"swapped", 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.IsWorldAndLevelValid(c.world, c.level), c.bValid);
        EXPECT_EQ(map.GetLevel(c.world, c.level) != nullptr, c.bValid);
        EXPECT_EQ(map.IsWorldAndLevelEndless(c.world, c.level), c.bEndless);
    }
    EXPECT_EQ(map.GetWorld(3), nullptr);
    ASSERT_NE(map.GetWorld(2), nullptr);
    EXPECT_EQ(map.GetWorld(2)->Name(), "b");
}

TEST(WorldMapLookup, ByTag) {
    // Worlds stand in the file as 1, 3, 2. For "main", world 1 offers level 2, world 3 replaces it
    // with level 4, and world 2 has no such tag and leaves that result in place.
    GameMap map = Load(File(R"({"worldid": 1, "name": "a"}, {"worldid": 3, "name": "c"}, {"worldid": 2, "name": "b"})",
                            Level(1, 1, R"(, "tag": "tutorial")") + "," + Level(1, 2, R"(, "tag": "main")") + "," +
                                Level(1, 3, R"(, "tag": "main")") + "," + Level(3, 4, R"(, "tag": "main")") + "," +
                                Level(3, 5, R"(, "tag": "main")") + "," + Level(2, 6)));
    struct Case {
        const char* name;
        const char* tag;
        WorldAndLevel expected;
    };
    const Case cases[] = {
        // World 3 comes after world 1 in the file: it wins, with its first tagged level.
        {"later world wins", "main", {3, 4}},
        {"single", "tutorial", {1, 1}},
        {"unknown", "bonus", {0, 0}},
        {"case matters", "Main", {0, 0}},
        {"empty tag matches no untagged level", "", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed search returns the pair 0, 0, which IsNone recognises, so callers need no
        // pointer check here.
        WorldAndLevel got = map.GetWorldAndLevelByTag(c.tag);
        EXPECT_EQ(got.WorldId, c.expected.WorldId);
        EXPECT_EQ(got.LevelId, c.expected.LevelId);
    }
    EXPECT_TRUE(map.GetWorldAndLevelByTag("bonus").IsNone());
    // Within one world the first tagged level is taken, the reverse of the rule between worlds. A
    // miss gives null, hence the check before the id is read.
    ASSERT_NE(map.GetWorld(1)->GetLevelByTag("main"), nullptr);
    EXPECT_EQ(map.GetWorld(1)->GetLevelByTag("main")->ID(), 2); // first in file order within a world
    EXPECT_EQ(map.GetWorld(2)->GetLevelByTag("main"), nullptr);
}

TEST(WorldMapRules, StarsTrophyAndLocks) {
    // The fields are set directly, so these rules are tested without loading a file.
    LevelInfo level;
    level.mStarLevels = {100, 200, 300};
    level.mTrophyScore = 1000;
    struct Case {
        const char* name;
        int score, stars;
        bool bTrophy;
    };
    // Stars are the number of thresholds reached, and reaching one exactly counts: 199 gives one
    // star, 200 gives two. The trophy has its own limit and adds no fourth star.
    const Case cases[] = {
        {"below first", 99, 0, false}, {"first", 100, 1, false},  {"just below second", 199, 1, false},
        {"second", 200, 2, false},     {"third", 300, 3, false},   {"trophy", 1000, 3, true},
        {"above", 5000, 3, true},      {"negative", -1, 0, false}, {"zero", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(level.GetStarLevel(c.score), c.stars);
        EXPECT_EQ(level.HasTrophy(c.score), c.bTrophy);
    }

    struct LockCase {
        const char* name;
        int unlockStars, playerStars;
        bool bLocked;
    };
    // A level is locked while the player has fewer stars than it asks for: 4 against 5 is locked,
    // 5 against 5 is open.
    const LockCase locks[] = {
        {"free level, no stars", 0, 0, false}, {"one short", 5, 4, true}, {"exactly enough", 5, 5, false},
        {"more than enough", 5, 12, false},    {"no stars", 5, 0, true},
    };
    for (const LockCase& c : locks) {
        SCOPED_TRACE(c.name);
        LevelInfo lockLevel;
        lockLevel.mUnlockStars = c.unlockStars;
        EXPECT_EQ(lockLevel.IsLevelLocked(c.playerStars), c.bLocked);
    }
}

TEST(WorldMapRules, ZeroThresholdsGiveStarsForAnyScore) {
    // Because limits count when merely equalled, a default level hands out all three stars and the
    // trophy at score 0. Limits therefore have to be set before the result means anything.
    LevelInfo level; // thresholds all 0: a score of 0 reaches them
    EXPECT_EQ(level.GetStarLevel(0), 3);
    EXPECT_TRUE(level.HasTrophy(0));
}

TEST(WorldMapStars, TotalOverTheBestScoresDecidesUnlocks) {
    // World 1 is free, while the two levels of world 2 ask for 5 and 6 stars. One total can thus
    // open the first and leave the second locked.
    GameMap map = Load(File(R"({"worldid": 1, "name": "a"}, {"worldid": 2, "name": "b"})",
                            Level(1, 1) + "," + Level(1, 2) + "," +
                                Level(2, 1, R"(, "unlockstars": 5)", "unlockstars") + "," +
                                Level(2, 2, R"(, "unlockstars": 6)", "unlockstars")));
    struct Case {
        const char* name;
        std::vector<ScoreEntry> scores;
        int total;
    };
    // Scores of 300 and 200 give 3 + 2 = 5 stars, just enough for level 2/1. Entries for 9/9 and
    // 1/7 match no level in the map and add nothing, however high the score. A score of 900 is
    // beyond the trophy limit of 400 and still counts as three stars, so four levels reach at most
    // 12.
    const Case cases[] = {
        {"none", {}, 0},
        {"one level, two stars", {{1, 1, 250}}, 2},
        {"two levels", {{1, 1, 300}, {1, 2, 100}}, 4},
        {"removed level adds nothing", {{1, 1, 300}, {9, 9, 100000}, {1, 7, 500}}, 3},
        {"enough for world 2", {{1, 1, 300}, {1, 2, 200}}, 5},
        {"every level three stars", {{1, 1, 300}, {1, 2, 300}, {2, 1, 300}, {2, 2, 900}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreList list{c.scores};
        const int total = map.CalculateTotalStars(list);
        EXPECT_EQ(total, c.total);
        // The expected lock is worked out from the total itself, so every case checks both limits,
        // and a wrong total is already reported by the line above.
        EXPECT_EQ(map.GetLevel(2, 1)->IsLevelLocked(total), total < 5);
        EXPECT_EQ(map.GetLevel(2, 2)->IsLevelLocked(total), total < 6);
        EXPECT_FALSE(map.GetLevel(1, 1)->IsLevelLocked(total));
    }
}

} // namespace
