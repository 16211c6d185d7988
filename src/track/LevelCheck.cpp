/*
 * Checks level files and returns readable problem lines, where an empty list means none were
 * found. CheckText parses the text, reads it with the same LevelFile::Read as the level builder,
 * and then tests the sequences. Finite and endless levels part ways after the shared checks: the
 * first kind needs a playable order and a finish, the second needs distance windows without gaps.
 * RunCommand loads the asset catalogue, runs CheckFile on each path and turns the results into an
 * exit code.
 */
#include "track/LevelCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "content/AssetLoader.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "track/LevelFile.h"

namespace Frostrun {

namespace {

// 64 shifted left by 20 is 67,108,864 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

std::string Label(const LevelChunk& chunk) {
    return "chunk \"" + LevelFile::Printable(chunk.mName) + "\" (element " + std::to_string(chunk.mElement) + ")";
}

bool HasObject(const LevelChunk& chunk, std::string_view name) {
    for (const Grid& plane : chunk.mPlanes)
        for (const Grid::Cell& cell : plane.GridCells())
            if (*cell.name == name) return true;
    return false;
}

// Lines for one file, with the cap.
class Report {
public:
    // Collects lines up to the cap and counts the rest, so memory and output stay bounded however
    // many problems a file has.
    explicit Report(std::string_view file) : mFile(file) {}
    void Add(const std::string& text) {
        if (mLines.size() < LevelCheck::MAX_LINES_PER_FILE) mLines.push_back(mFile + ": " + text);
        else ++mUnlisted;
    }
    void Chunk(const std::string& label, const std::string& problem) { Add(label + ": " + problem); }
    // May return one line more than the cap, the one with the count. It moves the lines out, so it
    // is the last call on a report.
    std::vector<std::string> Take() {
        if (mUnlisted) mLines.push_back(mFile + ": " + std::to_string(mUnlisted) + " more problems not listed");
        return std::move(mLines);
    }

private:
    std::string mFile;
    std::vector<std::string> mLines;
    std::size_t mUnlisted = 0;
};

} // namespace

// A file in the known list is judged by the endless list alone. For other files the guess is that
// a level with any distance window is endless.
bool LevelCheck::IsEndless(std::string_view fileName, bool bHasWindows) const {
    const std::string name(fileName);
    if (mKnownFiles.count(name)) return mEndlessFiles.count(name) > 0;
    return bHasWindows;
}

// The label only prefixes the report lines; the file name decides whether the level counts as
// endless. A parse failure or a rejected document ends the check early, since the later tests need
// chunks.
std::vector<std::string> LevelCheck::CheckText(std::string_view fileLabel, std::string_view fileName,
                                               std::string_view text) const {
    Report report(fileLabel);
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
    if (!parsed.value) {
        report.Add("does not parse: " + parsed.error);
        return report.Take();
    }
    std::vector<LevelChunk> chunks;
    const bool bLevel = LevelFile::Read(*parsed.value, &mCatalogue, chunks, [&report](const LevelIssue& issue) {
        // A negative element marks an issue with no chunk to name, so it is reported against the
        // file alone.
        if (issue.element < 0) report.Add(issue.problem);
        else report.Chunk(issue.chunk, issue.problem);
    });
    if (!bLevel) return report.Take();

    // Sequences in order of first appearance, as the tracker lists them.
    std::vector<std::int32_t> order;
    // Points into chunks, which must not grow or be reordered while this map is in use.
    std::map<std::int32_t, const LevelChunk*> firstChunk;
    bool bHasWindows = false;
    for (const LevelChunk& chunk : chunks) {
        bHasWindows = bHasWindows || chunk.mMaxDist > 0;
        if (chunk.mSequence < 0) report.Chunk(Label(chunk), "no sequence number, or a negative one: " +
                                                                std::to_string(chunk.mSequence));
        // The first chunk of a sequence sets what later ones are compared with, matching the
        // builder, which registers a sequence with its first chunk's plane count.
        auto [first, bNew] = firstChunk.try_emplace(chunk.mSequence, &chunk);
        if (bNew) {
            order.push_back(chunk.mSequence);
        } else if (first->second->mPlanes.size() != chunk.mPlanes.size()) {
            report.Chunk(Label(chunk), "has " + std::to_string(chunk.mPlanes.size()) + " planes but sequence " +
                                           std::to_string(chunk.mSequence) + " deals " +
                                           std::to_string(first->second->mPlanes.size()) + " (its first chunk's count)");
        }
    }
    const bool bEndless = IsEndless(fileName, bHasWindows);

    const auto start = std::find(order.begin(), order.end(), 0);
    if (start == order.end()) report.Add("no sequence 0: the level cannot start");

    // The sorted set makes gaps show up between neighbours, whatever the file order. Negative
    // numbers were reported above and are left out.
    std::set<std::int32_t> numbers;
    for (std::int32_t s : order)
        if (s >= 0) numbers.insert(s);
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        auto next = std::next(it);
        if (next == numbers.end()) break;
        if (*next - *it > 1) {
            // Sequences 3 and 5 report that 4 is missing; 3 and 7 report 4 to 6.
            const std::int64_t from = static_cast<std::int64_t>(*it) + 1, to = static_cast<std::int64_t>(*next) - 1;
            report.Add(from == to ? "sequence " + std::to_string(from) + " is missing"
                                  : "sequences " + std::to_string(from) + " to " + std::to_string(to) + " are missing");
        }
    }

    if (!bEndless) {
        // A finite level plays the sequences from sequence 0 on, in file order.
        for (auto it = order.begin(); it != start && start != order.end(); ++it)
            report.Chunk(Label(*firstChunk[*it]), "sequence " + std::to_string(*it) +
                                                      " comes before sequence 0 in the file and is never played");
        // Compares neighbours from sequence 0 on: order 0, 2, 1 reports sequence 1 as coming after
        // 2.
        for (auto it = start; it != order.end() && std::next(it) != order.end(); ++it)
            if (*std::next(it) < *it)
                report.Chunk(Label(*firstChunk[*std::next(it)]),
                             "sequence " + std::to_string(*std::next(it)) + " comes after sequence " +
                                 std::to_string(*it) + " in the file; sequences play in file order");
        bool bFinish = false;
        for (const LevelChunk& chunk : chunks) {
            // Searching from the start leaves out sequences that come before 0, so a gate in one
            // of those does not count. Neither does a gate in a random chunk.
            const auto played = std::find(start, order.end(), chunk.mSequence);
            if (start != order.end() && played != order.end() && !chunk.mbRand && HasObject(chunk, FINISH_GATE))
                bFinish = true;
        }
        if (!bFinish) report.Add("no finish: no FinishGate in a played chunk that is dealt in order");
        return report.Take();
    }

    // Endless: the run-in is never chosen again; the rest must cover every distance.
    if (order.size() < 2) {
        report.Add("endless level has no sequence to choose after the run-in");
        return report.Take();
    }
    for (const LevelChunk& chunk : chunks) {
        const LevelChunk& first = *firstChunk[chunk.mSequence];
        // The first chunk's window stands for the whole sequence, so a different window on a later
        // chunk has no effect and is reported.
        if (&first != &chunk && (chunk.mMinDist != first.mMinDist || chunk.mMaxDist != first.mMaxDist))
            report.Chunk(Label(chunk), "endless window " + std::to_string(chunk.mMinDist) + "-" +
                                           std::to_string(chunk.mMaxDist) + " is not used: sequence " +
                                           std::to_string(chunk.mSequence) + " is chosen by its first chunk's " +
                                           std::to_string(first.mMinDist) + "-" + std::to_string(first.mMaxDist));
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> windows;
    // Starts at 1 because the first sequence in the file is taken as the run-in, whose window
    // plays no part in the coverage.
    for (std::size_t position = 1; position < order.size(); ++position) {
        const LevelChunk& first = *firstChunk[order[position]];
        if (first.mMinDist > first.mMaxDist) {
            report.Chunk(Label(first), "endless window has mindistance " + std::to_string(first.mMinDist) +
                                           " above maxdistance " + std::to_string(first.mMaxDist));
            // A reversed window covers nothing, so it is left out and may also show up as a gap
            // below.
            continue;
        }
        windows.emplace_back(first.mMinDist, first.mMaxDist);
    }
    // Sorted by lower bound, so one pass finds the gaps.
    std::sort(windows.begin(), windows.end());
    std::uint64_t covered = 0; // every distance below this is covered
    for (const auto& [low, high] : windows) {
        // Windows 0-499, 300-999 and 1200-2000 move the bound to 500 and 1000, then report 1000 to
        // 1199. Distances beyond the last window are not reported.
        if (low > covered)
            report.Add("no endless sequence covers distances " + std::to_string(covered) + " to " +
                       std::to_string(low - 1));
        // The maximum keeps a short window inside a longer one from pulling the bound back.
        covered = std::max(covered, high + 1);
    }
    return report.Take();
}

std::vector<std::string> LevelCheck::CheckFile(const std::string& path) const {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, and the size
    // is known before any content is read.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return {path + ": cannot read the file"};
    if (size > MAX_FILE_BYTES) return {path + ": larger than 64 MB"};
    std::ostringstream text;
    text << in.rdbuf();
    // The full path labels the lines, while the bare file name is what the endless and known lists
    // are matched with.
    return CheckText(path, std::filesystem::path(path).filename().string(), text.str());
}

// Returns 0 when no file has problems, 1 when at least one has, and 2 when the catalogue cannot be
// read, in which case no file is checked. An empty file list gives 0.
int LevelCheck::RunCommand(const std::vector<std::string>& files, std::set<std::string> endlessFiles,
                           std::set<std::string> knownFiles, std::FILE* out) {
    const char* CATALOGUE = "data/levelassets.json";
    std::optional<std::string> catalogueText = Engine::Resources::LoadText(CATALOGUE);
    std::optional<Engine::Json> catalogueJson;
    if (catalogueText) catalogueJson = Engine::JsonReader::Parse(*catalogueText).value;
    if (!catalogueJson) {
        std::fprintf(out, "frostrun: cannot read the asset catalogue %s\n", CATALOGUE);
        return 2;
    }
    AssetLoader catalogue;
    catalogue.LoadFromJSON(&*catalogueJson);
    const LevelCheck check(catalogue, std::move(endlessFiles), std::move(knownFiles));
    bool bClean = true;
    for (const std::string& file : files) {
        const std::vector<std::string> lines = check.CheckFile(file);
        for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
        if (lines.empty()) std::fprintf(out, "%s: ok\n", file.c_str());
        // Keeps going after a failure, so one run reports on all the files.
        bClean = bClean && lines.empty();
    }
    return bClean ? 0 : 1;
}

} // namespace Frostrun
