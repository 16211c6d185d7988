/*
 * Keeps achievement progress and leaderboard scores in two maps and writes the whole matching file
 * after each accepted change. SignIn comes first: it fills the maps from the files, and until it
 * succeeds changes are turned down and the load methods hand over empty lists. Callbacks may be
 * empty and run before the method returns. Where a change has a callback, it receives the outcome
 * of the write.
 */
#include "platform/LocalGameServices.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "platform/DataFolder.h"

namespace Frostrun::Platform {

namespace {
constexpr int FILE_VERSION = 1;
constexpr size_t MAX_FILE_BYTES = 1u << 20;

// The file's document: nullopt for a missing file, a null Json for a damaged one.
std::optional<Engine::Json> ReadDocument(const DataFolder& folder, const char* path) {
    // Missing has to stay distinct from damaged: a first run has no files yet and must still be
    // able to sign in.
    DataFolder::ReadResult read = folder.Read(path, MAX_FILE_BYTES);
    if (read.status == DataFolder::ReadStatus::Missing) return std::nullopt;
    if (read.status != DataFolder::ReadStatus::Ok) return Engine::Json();
    // The last argument turns exceptions off, so bad text gives a discarded value, which the next
    // line folds into the null result.
    Engine::Json doc = Engine::Json::parse(read.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Engine::Json();
    return doc;
}
} // namespace

LocalGameServices::LocalGameServices(DataFolder& folder, std::vector<AchievementDescription> descriptions)
    : mFolder(folder), mDescriptions(std::move(descriptions)) {}

void LocalGameServices::SignIn(Done done) {
    // Dropped first, so a repeated sign-in that fails leaves the service signed out.
    mbSignedIn = false;
    if (!mFolder.IsWritable()) {
        Engine::Log::Warning("Game services: sign-in failed, the data folder cannot be written");
    } else if (!ReadAchievements()) {
        Engine::Log::Warning("Game services: sign-in failed, damaged " + std::string(ACHIEVEMENTS_FILE));
    } else if (!ReadLeaderboards()) {
        Engine::Log::Warning("Game services: sign-in failed, damaged " + std::string(LEADERBOARDS_FILE));
    } else {
        mbSignedIn = true;
        if (mbDebugLogging) Engine::Log::Info("Game services: signed in");
    }
    // A reader can fail halfway, or the second after the first has filled its map; clearing both
    // leaves no partial data behind.
    if (!mbSignedIn) {
        mRecords.clear();
        mBoards.clear();
    }
    if (done) done(mbSignedIn);
}

// All or nothing: one malformed item fails the whole file, while a missing file counts as an empty
// list.
bool LocalGameServices::ReadAchievements() {
    mRecords.clear();
    std::optional<Engine::Json> doc = ReadDocument(mFolder, ACHIEVEMENTS_FILE);
    if (!doc) return true;
    // A damaged document is null and must not be indexed. In an object without this member, []
    // adds a null, which the array check then refuses.
    const Engine::Json* list = doc->is_object() ? &(*doc)["achievements"] : nullptr;
    if (!list || !list->is_array()) return false;
    for (const Engine::Json& item : *list) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("percent") ||
            !item["percent"].is_number())
            return false;
        AchievementRecord record;
        record.id = item["id"].get<std::string>();
        // A percent of 130 loads as 100 and -5 as 0. Completion is derived from the clamped
        // percent, not from the stored "completed" member, so the two cannot disagree.
        record.percentCompleted = std::clamp(item["percent"].get<double>(), 0.0, 100.0);
        record.bCompleted = record.percentCompleted >= 100.0;
        mRecords[record.id] = record;
    }
    return true;
}

bool LocalGameServices::ReadLeaderboards() {
    mBoards.clear();
    std::optional<Engine::Json> doc = ReadDocument(mFolder, LEADERBOARDS_FILE);
    if (!doc) return true;
    const Engine::Json* boards = doc->is_object() ? &(*doc)["leaderboards"] : nullptr;
    if (!boards || !boards->is_object()) return false;
    for (const auto& [id, scores] : boards->items()) {
        if (!scores.is_array()) return false;
        std::vector<int64_t>& kept = mBoards[id];
        for (const Engine::Json& score : scores) {
            if (!score.is_number_integer()) return false;
            kept.push_back(score.get<int64_t>());
        }
        // Sorting comes before the cut so that the lowest scores are the ones dropped.
        // ReportScore's binary search also depends on this order.
        std::sort(kept.begin(), kept.end(), std::greater<>());
        if (kept.size() > MAX_SCORES_PER_BOARD) kept.resize(MAX_SCORES_PER_BOARD);
    }
    return true;
}

bool LocalGameServices::WriteAchievements() {
    // Starts as an explicit array: after a reset there are no records, and a plain Json would be
    // written as null, which ReadAchievements refuses at the next sign-in.
    Engine::Json list = Engine::Json::array();
    for (const auto& [id, record] : mRecords)
        list.push_back(Engine::Json{{"id", id}, {"percent", record.percentCompleted}, {"completed", record.bCompleted}});
    const Engine::Json doc{{"version", FILE_VERSION}, {"achievements", std::move(list)}};
    if (mFolder.WriteAtomic(ACHIEVEMENTS_FILE, doc.dump(1) + "\n")) return true;
    Engine::Log::Warning("Game services: cannot write " + std::string(ACHIEVEMENTS_FILE) + ": " + mFolder.LastError());
    return false;
}

bool LocalGameServices::WriteLeaderboards() {
    Engine::Json boards = Engine::Json::object();
    for (const auto& [id, scores] : mBoards) boards[id] = scores;
    const Engine::Json doc{{"version", FILE_VERSION}, {"leaderboards", std::move(boards)}};
    if (mFolder.WriteAtomic(LEADERBOARDS_FILE, doc.dump(1) + "\n")) return true;
    Engine::Log::Warning("Game services: cannot write " + std::string(LEADERBOARDS_FILE) + ": " + mFolder.LastError());
    return false;
}

void LocalGameServices::LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) {
    if (done) done(mbSignedIn ? mDescriptions : std::vector<AchievementDescription>{});
}

void LocalGameServices::LoadAchievements(std::function<void(std::vector<AchievementRecord>)> done) {
    std::vector<AchievementRecord> records;
    if (mbSignedIn)
        for (const auto& [id, record] : mRecords) records.push_back(record);
    if (done) done(std::move(records));
}

// The id is not checked against the descriptions, so an unknown one gets a record too. If the
// write fails, done receives false but the progress stays in memory and goes out with the next
// write that works.
void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, Done done) {
    if (!mbSignedIn || achievementId.empty()) {
        if (done) done(false);
        return;
    }
    AchievementRecord& record = mRecords[achievementId];
    record.id = achievementId;
    // Progress never goes back: a later, weaker run does not undo a better one.
    record.percentCompleted = std::max(record.percentCompleted, std::clamp(percent, 0.0, 100.0));
    record.bCompleted = record.percentCompleted >= 100.0;
    if (mbDebugLogging)
        Engine::Log::Info("Game services: achievement " + achievementId + " at " + std::to_string(record.percentCompleted));
    const bool bOk = WriteAchievements();
    if (done) done(bOk);
}

void LocalGameServices::ResetAchievements(Done done) {
    if (!mbSignedIn) {
        if (done) done(false);
        return;
    }
    // The file is rewritten with an empty list rather than deleted.
    mRecords.clear();
    const bool bOk = WriteAchievements();
    if (done) done(bOk);
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, int64_t score) {
    if (!mbSignedIn || leaderboardId.empty()) return;
    std::vector<int64_t>& scores = mBoards[leaderboardId];
    // With the descending order, upper_bound finds the first lower score, so a tie goes after its
    // equals: 70 reported to 90, 70, 50 gives 90, 70, 70, 50.
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score, std::greater<>()), score);
    // On a full board the lowest score falls off, which may be the one just inserted.
    if (scores.size() > MAX_SCORES_PER_BOARD) scores.resize(MAX_SCORES_PER_BOARD);
    WriteLeaderboards();
}

// Uses find, since [] would create an empty board for an unknown id and the next write would store
// it.
void LocalGameServices::LoadScores(const std::string& leaderboardId, std::function<void(std::vector<int64_t>)> done) {
    std::vector<int64_t> scores;
    if (mbSignedIn)
        if (auto it = mBoards.find(leaderboardId); it != mBoards.end()) scores = it->second;
    if (done) done(std::move(scores));
}

} // namespace Frostrun::Platform
