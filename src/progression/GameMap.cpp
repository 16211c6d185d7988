/*
 * Builds the list of worlds and their levels from a two-part JSON array, then answers lookups by
 * id or tag. Loading drops unusable entries one by one and carries on, so one bad world or level
 * does not cost the rest. The lookups build on GetWorld and GetLevel, and an unknown id gives a
 * null, false or 0 result instead of an error.
 */
#include "progression/GameMap.h"

#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

using Engine::Json;
using Engine::JsonReader;

namespace {

bool HasNumber(const Json& object, const char* name) {
    const Json* m = JsonReader::Member(object, name);
    return m && m->is_number();
}

bool HasString(const Json& object, const char* name) {
    const Json* m = JsonReader::Member(object, name);
    return m && m->is_string();
}

// A level object must hold every key but the optional tag and leaderboard; a
// number key holding another kind counts as missing, "endless" may be any kind.
bool IsCompleteLevel(const Json& object) {
    // ReadLevel reads these keys without checking them again, so a new required number belongs in
    // this list as well.
    static constexpr const char* NUMBER_KEYS[] = {
        GameMap::LEVEL_ID,          GameMap::WORLD_ID,          GameMap::UNLOCKSTARS,
        GameMap::TARGET_SCORE,      GameMap::SCORE_THRESHOLD_1, GameMap::SCORE_THRESHOLD_2,
        GameMap::SCORE_THRESHOLD_3, GameMap::TROPHY_SCORE,      GameMap::MAX_SPEED,
        GameMap::SECONDCHANCEDIST};
    // Comes first so that the member lookups below run on an object only.
    if (!object.is_object()) return false;
    for (const char* key : NUMBER_KEYS)
        if (!HasNumber(object, key)) return false;
    return HasString(object, GameMap::NAME) && HasString(object, GameMap::LEVEL_FILENAME) &&
           JsonReader::Member(object, GameMap::ENDLESS) != nullptr;
}

// Expects an object that has passed IsCompleteLevel. Only the tag and the leaderboard may still be
// absent here.
LevelInfo ReadLevel(const Json& object) {
    LevelInfo level;
    level.mId = JsonReader::GetInt(object, GameMap::LEVEL_ID);
    level.mName = JsonReader::GetString(object, GameMap::NAME);
    level.mStarLevels = {JsonReader::GetInt(object, GameMap::SCORE_THRESHOLD_1),
                         JsonReader::GetInt(object, GameMap::SCORE_THRESHOLD_2),
                         JsonReader::GetInt(object, GameMap::SCORE_THRESHOLD_3)};
    level.mTrophyScore = JsonReader::GetInt(object, GameMap::TROPHY_SCORE);
    level.mTargetScore = JsonReader::GetInt(object, GameMap::TARGET_SCORE);
    level.mUnlockStars = JsonReader::GetInt(object, GameMap::UNLOCKSTARS);
    level.mMaxSpeed = JsonReader::GetInt(object, GameMap::MAX_SPEED);
    level.mSecondChanceDist = JsonReader::GetInt(object, GameMap::SECONDCHANCEDIST);
    level.mbEndless = JsonReader::GetBool(object, GameMap::ENDLESS, false);
    level.mLevelFilename = JsonReader::GetString(object, GameMap::LEVEL_FILENAME);
    level.mTag = JsonReader::GetString(object, GameMap::TAG);
    level.mGoogleLeaderboardID = JsonReader::GetString(object, GameMap::GOOGLE_LEADERBOARD);
    return level;
}

} // namespace

void GameMap::LoadWorlds(const Json* WorldAndLevelFile) {
    // Emptied before the checks, so a rejected file leaves an empty map, and pointers from earlier
    // lookups become invalid.
    mWorlds.clear();
    const Json* file = WorldAndLevelFile;
    // The order matters: element 0 may be touched only once the file is known to be a non-empty
    // array.
    if (!file || !file->is_array() || file->empty() || !(*file)[0].is_array()) {
        Engine::Log::Error("LoadWorlds recieved invalid JSON object");
        return;
    }
    const Json& worldArray = (*file)[0];
    // The second element holds the levels of all worlds in one flat array. Without it the worlds
    // still load, each with no levels.
    const Json* levelArray = file->size() > 1 && (*file)[1].is_array() ? &(*file)[1] : nullptr;
    if (!levelArray) Engine::Log::Warning("LoadWorlds found no level array");

    for (const Json& worldObject : worldArray) {
        // Malformed worlds are passed over without a log line, unlike those with a bad or repeated
        // id.
        if (!worldObject.is_object() || !HasNumber(worldObject, WORLD_ID) || !HasString(worldObject, NAME)) continue;
        const int32_t worldId = JsonReader::GetInt(worldObject, WORLD_ID);
        // (0, 0) means "no level", so a world 0 could never be told from none.
        if (worldId <= 0) {
            Engine::Log::Warning("LoadWorlds skipped a world whose id is not positive: " + std::to_string(worldId));
            continue;
        }
        // The first world with an id wins. Its levels are already complete by then, since each
        // world gathers every level that names its id.
        if (GetWorld(worldId)) {
            Engine::Log::Warning("LoadWorlds skipped a world with an id already in the map: " + std::to_string(worldId));
            continue;
        }
        WorldInfo world(worldId, JsonReader::GetString(worldObject, NAME));
        if (levelArray) {
            for (const Json& levelObject : *levelArray) {
                // The whole level array is walked again for each world, and a level that names a
                // world not in the map is never added. Completeness is tested first because a
                // missing world id could not be compared.
                if (!IsCompleteLevel(levelObject) || JsonReader::GetInt(levelObject, WORLD_ID) != worldId) continue;
                LevelInfo level = ReadLevel(levelObject);
                // Built before the level is moved into the world, as the duplicate warning still
                // needs its id.
                const std::string where = std::to_string(worldId) + "/" + std::to_string(level.mId);
                if (level.mId <= 0) {
                    Engine::Log::Warning("LoadWorlds skipped a level whose id is not positive: " + where);
                    continue;
                }
                if (!world.AddLevel(std::move(level)))
                    Engine::Log::Warning("LoadWorlds skipped a level with an id already in its world: " + where);
            }
        }
        // A world is kept even when none of its levels were accepted.
        mWorlds.push_back(std::move(world));
    }
}

// The pointer leads into mWorlds, so it must not be held across another LoadWorlds.
const WorldInfo* GameMap::GetWorld(int32_t worldId) const {
    for (const WorldInfo& world : mWorlds)
        if (world.ID() == worldId) return &world;
    return nullptr;
}

const LevelInfo* GameMap::GetLevel(int32_t worldId, int32_t levelId) const {
    const WorldInfo* world = GetWorld(worldId);
    return world ? world->GetLevel(levelId) : nullptr;
}

// False covers both a level that ends and one that does not exist; callers that must tell them
// apart need GetLevel.
bool GameMap::IsWorldAndLevelEndless(int32_t worldId, int32_t levelId) const {
    const LevelInfo* level = GetLevel(worldId, levelId);
    return level && level->mbEndless;
}

WorldAndLevel GameMap::GetWorldAndLevelByTag(std::string_view tag) const {
    WorldAndLevel found;
    // The loop does not stop at a match, so the last world holding the tag decides: if worlds 1
    // and 2 both have it, the result names world 2. With no match the default value is returned.
    for (const WorldInfo& world : mWorlds)
        if (const LevelInfo* level = world.GetLevelByTag(tag)) found = {world.ID(), level->mId};
    return found;
}

int32_t GameMap::StarsForScore(int32_t worldId, int32_t levelId, int32_t score) const {
    const LevelInfo* level = GetLevel(worldId, levelId);
    // An unknown level earns 0 stars, whatever the score.
    return level ? level->GetStarLevel(score) : 0;
}

} // namespace Frostrun
