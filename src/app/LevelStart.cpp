/*
 * Starts a level directly, without the menus, and reports the course as it stands. StartRun makes
 * a full run through the controller, while StartLevel only builds the course and sets it going
 * without a rider. Both pass through CheckStart first, which needs a treadmill, a level builder
 * and one finished data load, and which parses the level file if one is given. Failures go through
 * Fail, so the log and the caller get the same text.
 */
#include "app/LevelStart.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/AppMain.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progression/GameMap.h"
#include "progression/LevelInfo.h"
#include "progression/WorldInfo.h"
#include "run/GameWorld.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"

namespace Frostrun {

namespace {

// Logs before the move: afterwards the string's content belongs to the result.
LevelStartResult Fail(std::string why) {
    Engine::Log::Error(why);
    return {false, std::move(why)};
}

// The checks both starts share, and the level file's text when one is given.
std::optional<LevelStartResult> CheckStart(AppMain& app, const std::string& name, const std::string& levelFile,
                                           std::optional<Engine::Json>& levelData) {
    // An empty return means go ahead, a filled one is the failure to pass on. levelData is set
    // only when a file was given and parsed, so the callers can tell by it which kind of load to
    // ask for.
    if (!app.Treadmill() || !app.LevelBuilder()) return Fail("level " + name + ": the scene has no treadmill");
    if (app.DataLoadCount() == 0 || !app.ObjectPool()) return Fail("level " + name + ": the game data is not loaded yet");
    if (levelFile.empty()) return std::nullopt;
    std::ifstream in(levelFile, std::ios::binary);
    if (!in) return Fail("level " + name + ": cannot read level file " + levelFile);
    std::ostringstream text;
    text << in.rdbuf();
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text.str(), Engine::JsonEscapes::AsWritten);
    if (!parsed.value) return Fail("level " + name + ": level file " + levelFile + " does not parse: " + parsed.error);
    levelData = std::move(parsed.value);
    return std::nullopt;
}

LevelStartResult NotLoaded(const std::string& name, const std::string& levelFile) {
    return Fail("level " + name + ": the level did not load" + (levelFile.empty() ? "" : " from " + levelFile));
}

} // namespace

// The checks come before EnterCharacterSelect, so an unreadable level file leaves the current run
// untouched. A level that fails to load later does not: by then the old run has been left.
LevelStartResult StartRun(AppMain& app, std::int32_t worldId, std::int32_t levelId, const std::string& levelFile) {
    const std::string name = std::to_string(worldId) + " " + std::to_string(levelId);
    // Without a GameWorld there can be no run, so the course alone is started. StartLevel does the
    // checks itself.
    if (!app.gameWorld()) return StartLevel(app, worldId, levelId, levelFile);
    std::optional<Engine::Json> levelData;
    if (std::optional<LevelStartResult> failed = CheckStart(app, name, levelFile, levelData)) return *failed;
    // As if chosen on the character screen: whatever ran before is left first.
    app.EnterCharacterSelect();
    if (!app.SetCurrentWorldAndLevel(worldId, levelId, levelData ? &*levelData : nullptr)) return NotLoaded(name, levelFile);
    Engine::Log::Info("level " + name + " started: " + std::to_string(app.Treadmill()->GetTreadmillSize()) + " pieces");
    return {true, {}};
}

LevelStartResult StartLevel(AppMain& app, std::int32_t worldId, std::int32_t levelId, const std::string& levelFile) {
    const std::string name = std::to_string(worldId) + " " + std::to_string(levelId);
    std::optional<Engine::Json> levelData;
    if (std::optional<LevelStartResult> failed = CheckStart(app, name, levelFile, levelData)) return *failed;
    InfiniteTreadmill* treadmill = app.Treadmill();
    LevelBuilder* builder = app.LevelBuilder();
    // The ids are passed along even with a file's own data, since the speed lookup below uses them
    // too.
    const bool bLoaded = levelData ? builder->LoadLevel(worldId, levelId, &*levelData) : builder->LoadLevel(worldId, levelId);
    if (!bLoaded) return NotLoaded(name, levelFile);
    // When the lookup finds no speed for these ids, the default is set explicitly; otherwise the
    // top speed of the level before would remain.
    if (!treadmill->SetupSpeedFromLevelFile(worldId, levelId)) treadmill->MaxSpeed = treadmill->DefaultMaxSpeed;
    treadmill->ClearCurrWaypoint();
    treadmill->Reset();
    // As a run start does: the clock runs and the menus' backdrop no longer covers the course.
    // There is no run, so the rider stays out of the way.
    app.SetRiderInPlay(false);
    app.PauseGame(false);
    if (Engine::GameObject* background = app.gameObject()->GetScene().Find(AppMain::BACKGROUND_PATH)) background->SetActive(false);
    Engine::Log::Info("level " + name + " started: " + std::to_string(treadmill->GetTreadmillSize()) + " pieces");
    return {true, {}};
}

std::optional<std::pair<std::int32_t, std::int32_t>> FindLevelOfFile(const AppMain& app, const std::string& levelFile) {
    const GameMap* map = app.GameMap();
    if (!map) return std::nullopt;
    // Only the file name counts, not the folder: "levels/test/a.json" matches a level whose file
    // is "a.json". The first match in map order is returned, and LevelFlythrough uses 0 and 0 when
    // there is none.
    const std::string fileName = std::filesystem::path(levelFile).filename().string();
    for (const WorldInfo& world : map->Worlds())
        for (const LevelInfo& level : world.Levels())
            if (level.LevelFilename() == fileName) return std::make_pair(world.ID(), level.ID());
    return std::nullopt;
}

// Without a treadmill the result still has all its keys, with zero travelled and two empty lists,
// so a reader needs no special case.
std::string DumpCourse(const AppMain& app) {
    Engine::Json doc = Engine::Json::object();
    const InfiniteTreadmill* treadmill = app.Treadmill();
    doc["travelled"] = treadmill ? treadmill->Travelled() : 0.0;
    Engine::Json dealt = Engine::Json::array();
    Engine::Json pieces = Engine::Json::array();
    if (treadmill) {
        for (const Grid* plane : treadmill->Dealt()) dealt.push_back(plane->mName);
        std::vector<TreadMillChunk*> chunks;
        treadmill->GetPieces(chunks);
        // Sorted by z so the order does not depend on how the treadmill stores its pieces. The
        // stable sort keeps pieces with equal z in the order they were given.
        std::stable_sort(chunks.begin(), chunks.end(), [](const TreadMillChunk* a, const TreadMillChunk* b) {
            return a->transform().Position().z < b->transform().Position().z;
        });
        Engine::Scene& scene = treadmill->gameObject()->GetScene();
        for (const TreadMillChunk* chunk : chunks) {
            Engine::Json objects = Engine::Json::array();
            for (Engine::GameObjectId id : chunk->Stage()) {
                // The stage holds ids, not pointers, and an object may be gone by now. Such ids
                // are left out of the list.
                const Engine::GameObject* go = scene.Resolve(id);
                if (!go) continue;
                Engine::Vec3 p = go->GetTransform().Position();
                objects.push_back({{"name", go->Name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
            }
            std::string stage = chunk->gameObject()->Name();
            // Cuts the name at its first parenthesis, so "Bend(2)" is written as "Bend" and copies
            // of one stage read alike.
            if (size_t paren = stage.find('('); paren != std::string::npos) stage.resize(paren);
            pieces.push_back({{"plane", chunk->GetGrid().mName},
                              {"stage", stage},
                              {"z", chunk->transform().Position().z},
                              {"objects", std::move(objects)}});
        }
    }
    doc["dealt"] = std::move(dealt);
    doc["pieces"] = std::move(pieces);
    return Engine::JsonReader::Dump(doc);
}

} // namespace Frostrun
