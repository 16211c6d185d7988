// Turns a level file into the stream of planes the track lays: groups the
// chunks by sequence, chooses a segment per sequence and deals its planes,
// with a sequence tracker that moves the course on. AppMain owns one
// (property LevelBuilder); the run controller loads levels, the track deals.
//
//   builder.SetSources(lookUpInWorldMap, &catalogue, &server);
//   if (builder.LoadLevel(1, 2)) { builder.ResetLevelSegmentControllers(); ... }
//   const Grid* plane = builder.GetNextLevelChunk(); builder.GetSequenceTracker().UpdateCurrSequence();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"
#include "track/Grid.h"
#include "track/LevelSegmentController.h"
#include "track/SequenceTracker.h"
#include "track/TrackRandom.h"

namespace VelmoraServer { class Server; }

namespace Frostrun {

class AssetLoader;

// What the world map says of one level.
struct LevelFileEntry {
    std::string mLevelFilename; // "frostpine_01.json"
    bool mbEndless = false;
    std::int32_t mMaxSpeed = 0; // the level's top treadmill speed; 0 means none given
};

class LevelBuilder {
public:
    static constexpr const char* LEVEL_FILE_PREFIX = "Level_";
    static constexpr const char* JSON_EXT = "json";
    static constexpr const char* RESOURCE_LEVEL_FOLDER = "levels"; // under the asset root
    static constexpr const char* DOWNLOADED_LEVEL_FOLDER = "gamedata/levels/";
    // Refused or dropped objects logged per level; the rest are counted in one line.
    static constexpr int MAX_LOGGED_ISSUES = 20;

    LevelBuilder();
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    // The world map's entry of a level; none when the map has no such level.
    using LevelLookup = std::function<std::optional<LevelFileEntry>(std::int32_t worldId, std::int32_t levelId)>;

    // ---- wiring (none owned; each outlives the builder or is reset to null) ----
    // The look-up names level files (empty: no level is found); the catalogue
    // says which names may be placed (null: every name); the server has the
    // downloaded copies (null: none).
    void SetSources(LevelLookup levelLookup, const AssetLoader* catalogue, const VelmoraServer::Server* server);
    // The world map's entry of a level through the look-up; none without one.
    std::optional<LevelFileEntry> LookUpLevel(std::int32_t worldId, std::int32_t levelId) const {
        return mLevelLookup ? mLevelLookup(worldId, levelId) : std::nullopt;
    }
    // --seed: segment and sequence choices replay exactly.
    void SetSeed(std::uint32_t seed) { mRandom.Seed(seed); }
    // The run distance endless levels choose by (the live "Distance" metric).
    void SetDistanceSource(std::function<float()> source);

    // ---- loading ----
    // Loads the level the world map names: the downloaded copy when it is a
    // usable level, else the shipped one. False (with an error naming the
    // file) when neither is; the builder then deals nothing.
    bool LoadLevel(std::int32_t worldId, std::int32_t levelId);
    // The same with the caller's document; false when it is null or not a usable level.
    bool LoadLevel(std::int32_t worldId, std::int32_t levelId, const Engine::Json* levelData);
    // The level's text: the downloaded copy when not empty, else the shipped
    // one; empty when there is neither or the map names no safe file.
    std::string GetLevel(std::int32_t worldId, std::int32_t levelId) const;
    // Reads a whole level. False (and not loaded) for a null document, one
    // that is no array, or one without a sequence 0.
    bool LoadChunks(const Engine::Json* levelChunkJSON);
    // A level file name from the world map stays inside the levels folder.
    static bool IsSafeLevelFileName(std::string_view fileName);

    // ---- dealing ----
    // The next plane of the current sequence; null when no level is loaded or
    // the sequence has no controller. Valid until the next load.
    const Grid* GetNextLevelChunk();
    void ResetLevelSegmentControllers();
    // Resumes the sequence's controller at a saved position (planes left).
    void SetLevelSegmentControllerPosition(const TrackSequenceInfo& sequenceInfo);

    // The most copies of each name (stage objects and piece templates) that
    // `planes` consecutive planes of the loaded level can hold, whatever order
    // they are dealt in: the name's fullest planes summed, a plane that can come
    // round again (endless levels, a finite level's last sequence) as often as it
    // fits in view. Question-mark cells count under their own name. Sorted by name.
    using NameCounts = std::vector<std::pair<std::string, int>>;
    NameCounts MostCopiesInView(std::size_t planes) const;

    // ---- properties ----
    SequenceTracker& GetSequenceTracker() { return *mSequenceTracker; }
    const SequenceTracker& GetSequenceTracker() const { return *mSequenceTracker; }
    const LevelSegmentControllerMap& LevelSegmentControllers() const { return *mLevelSegmentControllers; }
    bool IsLevelLoaded() const { return mLevelLoaded; }
    // Changes with every level loaded, so what was worked out for one level is known stale.
    std::uint32_t LoadSerial() const { return mLoadSerial; }
    TrackRandom& Random() { return mRandom; }

    // Diagnostic hooks kept for the debug menu; they do nothing.
    void PrintLevelChunks() const {}
    void PrintLevelScoreInfo() const {}
    void SerializeChunks() const {}

private:
    bool LoadLevelText(const std::string& text, const std::string& source);
    void ReplaceLevel();

    LevelLookup mLevelLookup;                           // empty: LoadLevel(world, level) finds nothing
    const AssetLoader* mCatalogue = nullptr;            // null: every name may be placed
    const VelmoraServer::Server* mServer = nullptr;     // null: no downloaded copies
    std::function<float()> mDistanceSource;             // empty: distance 0
    TrackRandom mRandom;
    bool mbEndless = false;                             // of the level being loaded
    // Replaced together on every load; the tracker points at the controllers.
    std::unique_ptr<LevelSegmentControllerMap> mLevelSegmentControllers;
    std::unique_ptr<SequenceTracker> mSequenceTracker;
    bool mLevelLoaded = false;
    std::uint32_t mLoadSerial = 0; // levels loaded so far
};

} // namespace Frostrun
