/*
 * Loads a level into one segment controller per sequence plus a tracker that says which sequence
 * is current. Each load goes through LoadChunks, which discards the previous level before reading
 * the new one. Dealing then asks the tracker for the current sequence and its controller for a
 * plane. Controllers and tracker are replaced as a pair and share one random source, so the order
 * of draws matters for replaying a seed.
 */
#include "track/LevelBuilder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "server/Server.h"
#include "track/LevelFile.h"

namespace Frostrun {

// Builds an empty level at once, so the tracker and controller pointers are valid before any load.
LevelBuilder::LevelBuilder() { ReplaceLevel(); }

void LevelBuilder::SetSources(LevelLookup levelLookup, const AssetLoader* catalogue,
                              const VelmoraServer::Server* server) {
    mLevelLookup = std::move(levelLookup);
    mCatalogue = catalogue;
    mServer = server;
}

void LevelBuilder::SetDistanceSource(std::function<float()> source) {
    mDistanceSource = std::move(source);
    // Handed to the live tracker here and kept for the ones ReplaceLevel creates later.
    mSequenceTracker->SetDistanceSource(mDistanceSource);
}

// Leaves an empty, unloaded level. The new tracker takes the current mbEndless and distance
// source, so both must be set before this runs to count for the next level.
void LevelBuilder::ReplaceLevel() {
    mLevelLoaded = false;
    auto controllers = std::make_unique<LevelSegmentControllerMap>();
    auto tracker = std::make_unique<SequenceTracker>(*controllers, mRandom);
    tracker->SetEndless(mbEndless);
    tracker->SetDistanceSource(mDistanceSource);
    mSequenceTracker = std::move(tracker); // the old tracker goes before the controllers it points at
    mLevelSegmentControllers = std::move(controllers);
}

// Accepts relative names, including ones with subfolders: "snow/a.json" passes, while "/a.json"
// and "../a.json" do not. Two dots in a row are refused anywhere, so "a..b.json" fails too.
bool LevelBuilder::IsSafeLevelFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '/') return false;
    if (fileName.find("..") != std::string_view::npos) return false;
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // end after the backslash and miss the colon as well.
    return fileName.find_first_of(std::string_view("\\\0:", 3)) == std::string_view::npos;
}

// Unlike LoadLevel, this returns a non-empty downloaded copy without parsing it, so the text may
// differ from the level LoadLevel ends up using.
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
        // Clears the previous level as well, so a failed load leaves no old planes or sequences
        // behind.
        ReplaceLevel();
        return false;
    }
    const std::string& fileName = entry->mLevelFilename;
    if (!IsSafeLevelFileName(fileName)) {
        Engine::Log::Error("LoadLevel refused level file name \"" + LevelFile::Printable(fileName) + "\"");
        ReplaceLevel();
        return false;
    }
    // Must come before LoadLevelText, because the tracker made during that call copies the flag.
    mbEndless = entry->mbEndless;
    if (mServer) {
        const std::string downloaded = mServer->LoadJSONFileFromDisk(DOWNLOADED_LEVEL_FOLDER, fileName);
        if (!downloaded.empty()) {
            const std::string source = std::string(DOWNLOADED_LEVEL_FOLDER) + fileName;
            // A downloaded copy that does not parse or has no sequence 0 falls through to the
            // shipped file. LoadChunks starts afresh, so nothing from the failed attempt mixes
            // into the second.
            if (LoadLevelText(downloaded, source)) return true;
            Engine::Log::Warning("LoadLevel: downloaded level is not usable, trying the shipped one: " + source);
        }
    }
    const std::string shippedPath = std::string(RESOURCE_LEVEL_FOLDER) + "/" + fileName;
    if (std::optional<std::string> shipped = Engine::Resources::LoadText(shippedPath); shipped && !shipped->empty())
        if (LoadLevelText(*shipped, shippedPath)) return true;
    Engine::Log::Error("LoadLevel could not load level file " + fileName);
    // Needed when no text was found or none parsed: LoadChunks has not run then, and the previous
    // level would still be in place.
    ReplaceLevel();
    return false;
}

bool LevelBuilder::LoadLevel(std::int32_t worldId, std::int32_t levelId, const Engine::Json* levelData) {
    const std::optional<LevelFileEntry> entry = mLevelLookup ? mLevelLookup(worldId, levelId) : std::nullopt;
    // A level the look-up does not know is still loaded from the caller's document, as a finite
    // one.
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
    // Comes before the validity check, so even a null document drops the current level.
    ReplaceLevel();
    if (!levelChunkJSON || !levelChunkJSON->is_array()) {
        Engine::Log::Error("LoadChunk recieved invalid JSON object");
        return false;
    }

    // A crafted file may refuse thousands of objects; the log gets the first few.
    int logged = 0;
    int unlisted = 0;
    auto logIssue = [&logged, &unlisted](const LevelIssue& issue) {
        // These two kinds are skipped before the cap, so they neither use up log lines nor add to
        // the unlisted count.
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
        // Counted before the planes are moved out of the chunk below.
        const auto planes = static_cast<std::int32_t>(chunk.mPlanes.size());
        LevelSegment segment;
        segment.mLevelChunks = std::move(chunk.mPlanes);
        segment.mbRand = chunk.mbRand;
        segment.mMinDist = chunk.mMinDist;
        segment.mMaxDist = chunk.mMaxDist;
        // Chunks with the same sequence number become alternative segments of one controller. The
        // tracker hears of the sequence once, with the first chunk's plane count: chunks of 4 and
        // 6 planes for sequence 3 register it with 4.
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
    // Raised on success only, so a failed load leaves the serial unchanged even though the old
    // level is gone.
    ++mLoadSerial;
    return true;
}

// Does not move the tracker on; the caller does that separately, and until then further calls deal
// from the same sequence.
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
    // The saved info holds the parts left while the controller wants the parts already dealt: 8 in
    // full with 3 left gives position 5.
    controller->second.SetPosition(full->numParts - sequenceInfo.numParts);
}

// Works out an upper bound without dealing anything. For each name it lists the planes that hold
// it, with a copy count and a limit on how often each can be in view, then fills the view from the
// fullest plane down.
LevelBuilder::NameCounts LevelBuilder::MostCopiesInView(std::size_t planes) const {
    struct Slot {
        int count;   // copies on the plane
        std::size_t times; // how often the plane can be in view at once
    };
    const std::vector<TrackSequenceInfo>& order = mSequenceTracker->Sequences();
    // The tracker lists sequences in order of first appearance, so this is the last one in the
    // file, not the highest number.
    const std::int32_t last = order.empty() ? 0 : order.back().mSequenceIndex;
    std::map<std::string, std::vector<Slot>, std::less<>> slots; // name -> the planes that hold it
    for (const auto& [sequence, controller] : *mLevelSegmentControllers) {
        // Endless levels come back to any sequence, finite ones deal their last one on and on.
        const bool bRepeats = mSequenceTracker->IsEndless() || sequence == last;
        for (const auto& [id, segment] : controller.LevelSegments()) {
            const std::size_t k = segment.mLevelChunks.size();
            std::size_t times = 1;
            // A random segment could show the same plane throughout the view. One dealt in order
            // needs the passes rounded up, plus one: 10 planes in view over a segment of 4 gives 3
            // + 1 = 4.
            if (bRepeats) times = segment.mbRand ? planes : (planes + k - 1) / k + 1;
            for (const Grid& plane : segment.mLevelChunks) {
                // The stage object itself counts as one copy per plane, apart from the pieces in
                // its cells.
                slots[plane.mStageChunk].push_back({1, times});
                // Cells come in key order, so equal names are not together: count per plane first.
                std::map<std::string_view, int> here;
                for (const Grid::Cell& cell : plane.GridCells()) ++here[*cell.name];
                for (const auto& [name, count] : here) slots[std::string(name)].push_back({count, times});
            }
        }
    }
    NameCounts most;
    most.reserve(slots.size());
    for (auto& [name, held] : slots) {
        // The fullest planes first, each as often as it can be in view, until the view is full.
        std::sort(held.begin(), held.end(), [](const Slot& a, const Slot& b) { return a.count > b.count; });
        std::size_t left = planes;
        int sum = 0;
        // With 5 planes in view and slots of 3 copies twice, 2 copies once and 1 copy four times,
        // the sum is 6 + 2 + 2 = 10; the last slot is cut to the two places left.
        for (const Slot& slot : held) {
            if (left == 0) break;
            const std::size_t taken = std::min(left, slot.times);
            sum += slot.count * static_cast<int>(taken);
            left -= taken;
        }
        most.emplace_back(name, sum);
    }
    return most;
}

} // namespace Frostrun
