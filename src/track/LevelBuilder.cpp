#include "track/LevelBuilder.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "server/Server.h"
#include "track/LevelFile.h"

namespace Frostrun {

LevelBuilder::LevelBuilder() { ReplaceLevel(); }

void LevelBuilder::SetSources(LevelLookup levelLookup, const AssetLoader* catalogue,
                              const VelmoraServer::Server* server) {
    mLevelLookup = std::move(levelLookup);
    mCatalogue = catalogue;
    mServer = server;
}

void LevelBuilder::SetDistanceSource(std::function<float()> source) {
    mDistanceSource = std::move(source);
    mSequenceTracker->SetDistanceSource(mDistanceSource);
}

void LevelBuilder::ReplaceLevel() {
    mLevelLoaded = false;
    auto controllers = std::make_unique<LevelSegmentControllerMap>();
    auto tracker = std::make_unique<SequenceTracker>(*controllers, mRandom);
    tracker->SetEndless(mbEndless);
    tracker->SetDistanceSource(mDistanceSource);
    mSequenceTracker = std::move(tracker); // the old tracker goes before the controllers it points at
    mLevelSegmentControllers = std::move(controllers);
}

bool LevelBuilder::IsSafeLevelFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '/') return false;
    if (fileName.find("..") != std::string_view::npos) return false;
    return fileName.find_first_of(std::string_view("\\\0:", 3)) == std::string_view::npos;
}

std::string LevelBuilder::GetLevel(std::int32_t worldId, std::int32_t levelId) const {
    const std::optional<LevelFileEntry> entry = mLevelLookup ? mLevelLookup(worldId, levelId) : std::nullopt;
    if (!entry || !IsSafeLevelFileName(entry->mLevelFilename)) return {};
    if (mServer) {
        std::string downloaded = mServer->LoadJSONFileFromDisk(DOWNLOADED_LEVEL_FOLDER, entry->mLevelFilename);
        if (!downloaded.empty()) return downloaded;
    }
    return Engine::Resources::LoadText(std::string(RESOURCE_LEVEL_FOLDER) + "/" + entry->mLevelFilename)
        .value_or(std::string());
}

bool LevelBuilder::LoadLevel(std::int32_t worldId, std::int32_t levelId) {
    mLevelLoaded = false;
    const std::optional<LevelFileEntry> entry = mLevelLookup ? mLevelLookup(worldId, levelId) : std::nullopt;
    if (!entry) {
        Engine::Log::Error("LoadLevel found no level " + std::to_string(worldId) + ":" + std::to_string(levelId) +
                           " in the world map");
        ReplaceLevel();
        return false;
    }
    const std::string& fileName = entry->mLevelFilename;
    if (!IsSafeLevelFileName(fileName)) {
        Engine::Log::Error("LoadLevel refused level file name \"" + LevelFile::Printable(fileName) + "\"");
        ReplaceLevel();
        return false;
    }
    mbEndless = entry->mbEndless;
    if (mServer) {
        const std::string downloaded = mServer->LoadJSONFileFromDisk(DOWNLOADED_LEVEL_FOLDER, fileName);
        if (!downloaded.empty()) {
            const std::string source = std::string(DOWNLOADED_LEVEL_FOLDER) + fileName;
            if (LoadLevelText(downloaded, source)) return true;
            Engine::Log::Warning("LoadLevel: downloaded level is not usable, trying the shipped one: " + source);
        }
    }
    const std::string shippedPath = std::string(RESOURCE_LEVEL_FOLDER) + "/" + fileName;
    if (std::optional<std::string> shipped = Engine::Resources::LoadText(shippedPath); shipped && !shipped->empty())
        if (LoadLevelText(*shipped, shippedPath)) return true;
    Engine::Log::Error("LoadLevel could not load level file " + fileName);
    ReplaceLevel();
    return false;
}

bool LevelBuilder::LoadLevel(std::int32_t worldId, std::int32_t levelId, const Engine::Json* levelData) {
    const std::optional<LevelFileEntry> entry = mLevelLookup ? mLevelLookup(worldId, levelId) : std::nullopt;
    mbEndless = entry && entry->mbEndless;
    return LoadChunks(levelData);
}

bool LevelBuilder::LoadLevelText(const std::string& text, const std::string& source) {
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
    if (!parsed.value) {
        Engine::Log::Warning("LoadLevel: level does not parse: " + source + ": " + parsed.error);
        return false;
    }
    return LoadChunks(&*parsed.value);
}

bool LevelBuilder::LoadChunks(const Engine::Json* levelChunkJSON) {
    ReplaceLevel();
    if (!levelChunkJSON || !levelChunkJSON->is_array()) {
        Engine::Log::Error("LoadChunk recieved invalid JSON object");
        return false;
    }

    // A crafted file may refuse thousands of objects; the log gets the first few.
    int logged = 0;
    int unlisted = 0;
    auto logIssue = [&logged, &unlisted](const LevelIssue& issue) {
        if (issue.kind == LevelIssueKind::UnknownObject || issue.kind == LevelIssueKind::CellTaken) return;
        if (logged >= MAX_LOGGED_ISSUES) {
            ++unlisted;
            return;
        }
        ++logged;
        if (issue.kind == LevelIssueKind::NegativeCoordinate) Engine::Log::Error(issue.problem);
        else Engine::Log::Warning("LoadChunk: " + issue.chunk + ": " + issue.problem);
    };
    std::vector<LevelChunk> chunks;
    LevelFile::Read(*levelChunkJSON, mCatalogue, chunks, logIssue);
    if (unlisted > 0) Engine::Log::Warning("LoadChunk: further refused objects not listed: " + std::to_string(unlisted));

    for (LevelChunk& chunk : chunks) {
        const auto planes = static_cast<std::int32_t>(chunk.mPlanes.size());
        LevelSegment segment;
        segment.mLevelChunks = std::move(chunk.mPlanes);
        segment.mbRand = chunk.mbRand;
        segment.mMinDist = chunk.mMinDist;
        segment.mMaxDist = chunk.mMaxDist;
        auto [controller, bNew] = mLevelSegmentControllers->try_emplace(chunk.mSequence, mRandom);
        controller->second.AddSegment(std::move(segment));
        if (bNew) mSequenceTracker->AddSequence(chunk.mSequence, planes);
    }
    // A run starts at sequence 0; a level without one cannot start at all.
    if (!mLevelSegmentControllers->count(0)) {
        Engine::Log::Error("LoadChunks: level has no sequence 0 with a plane");
        ReplaceLevel();
        return false;
    }
    mSequenceTracker->ResetToSequence(0);
    mLevelLoaded = true;
    return true;
}

const Grid* LevelBuilder::GetNextLevelChunk() {
    if (!mLevelLoaded) return nullptr;
    auto controller = mLevelSegmentControllers->find(mSequenceTracker->CurrentSequence().mSequenceIndex);
    if (controller == mLevelSegmentControllers->end()) return nullptr;
    return controller->second.GetChunk();
}

void LevelBuilder::ResetLevelSegmentControllers() {
    if (!mLevelLoaded) return;
    for (auto& [sequence, controller] : *mLevelSegmentControllers) controller.Reset();
}

void LevelBuilder::SetLevelSegmentControllerPosition(const TrackSequenceInfo& sequenceInfo) {
    auto controller = mLevelSegmentControllers->find(sequenceInfo.mSequenceIndex);
    std::optional<TrackSequenceInfo> full = mSequenceTracker->GetSequence(sequenceInfo.mSequenceIndex);
    if (controller == mLevelSegmentControllers->end() || !full) return;
    controller->second.SetPosition(full->numParts - sequenceInfo.numParts);
}

} // namespace Frostrun
