/*
 * Turns a parsed level document into chunks of planes, working in two passes over each chunk. The
 * first checks the name and coordinates of each placement and sets aside those that pass. Only
 * when the plane count they imply fits the chunk and level limits does the second build the grids
 * and fill them. A refused placement costs only itself and a refused chunk only that chunk, so
 * reading goes on to the end of the array, and refusals go to the issue sink under the chunk's
 * label.
 */
#include "track/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "content/AssetLoader.h"

namespace Frostrun {

using Engine::Json;
using Engine::JsonReader;

namespace {

// Counted in bytes, so a name in multi-byte characters is cut after fewer characters.
constexpr std::size_t PRINTABLE_LIMIT = 64;

// A placement that passed the checks and waits for its plane to exist. Here y still counts rows
// from the start of the chunk, not of a plane.
struct Placement {
    std::shared_ptr<const std::string> name;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A missing member, a wrong kind and a non-finite value all give nullopt, so the caller needs a
// single test.
std::optional<double> FiniteNumber(const Json& placement, std::string_view key) {
    const Json* m = JsonReader::Member(placement, key);
    if (!m || !m->is_number()) return std::nullopt;
    const double value = m->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::uint32_t ReadDistance(const Json& metadata, std::string_view key) {
    const Json* m = JsonReader::Member(metadata, key);
    if (!m || !m->is_number()) return 0;
    const double value = m->get<double>();
    if (std::isnan(value) || value <= 0) return 0;
    // Casting a double beyond the target's range is undefined, so the limit is tested first: 12.9
    // gives 12 and 1e300 gives 4294967295.
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// What the grid would be asked for: the truncated value, held inside 32 bits.
std::int32_t Saturated(double truncated) {
    // The clamp has to come before the cast, which is undefined outside 32 bits: -1e300 becomes
    // -2147483648.
    return static_cast<std::int32_t>(std::clamp(truncated, -2147483648.0, 2147483647.0));
}

// Truncated coordinates as written, held inside 64 bits ("y": 1e300 is finite too).
std::string Cell(double x, double y) {
    // 9.0e18 lies just inside the 64-bit limit of about 9.22e18, which keeps the cast defined.
    auto whole = [](double v) { return std::to_string(static_cast<std::int64_t>(std::clamp(v, -9.0e18, 9.0e18))); };
    return "(" + whole(x) + ", " + whole(y) + ")";
}

std::string ChunkLabel(const std::string* name, std::int32_t element) {
    const std::string at = "element " + std::to_string(element);
    return name ? "chunk \"" + LevelFile::Printable(*name) + "\" (" + at + ")" : at;
}

} // namespace

std::string LevelFile::Printable(std::string_view text) {
    std::string out;
    std::size_t end = text.size();
    // The cut moves back while the first byte left out is a UTF-8 continuation byte: a two-byte
    // character at bytes 63 and 64 is dropped whole, leaving 63 bytes.
    if (end > PRINTABLE_LIMIT) {
        end = PRINTABLE_LIMIT;
        // Never cut a character in half.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    out.reserve(end + 3);
    for (std::size_t i = 0; i < end; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative, compare below 0x20 and turn
        // non-ASCII letters into question marks.
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (end < text.size()) out += "...";
    return out;
}

bool LevelFile::Read(const Json& document, const AssetLoader* catalogue, std::vector<LevelChunk>& out,
                     const IssueSink& issues) {
    // The sink may be empty; what is read and refused is the same with or without one.
    auto report = [&issues](LevelIssueKind kind, std::int32_t element, const std::string& chunk, std::string problem) {
        if (issues) issues(LevelIssue{kind, element, chunk, std::move(problem)});
    };
    if (!document.is_array()) {
        report(LevelIssueKind::NotALevel, -1, {}, "the level is not a JSON array");
        return false;
    }

    // Every cell of one template shares one name.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> known;
    // Counts the planes of accepted chunks only, so a smaller chunk may still fit after a larger
    // one was refused.
    std::int64_t levelPlanes = 0;
    std::vector<Placement> placements;
    std::int32_t element = -1;
    for (const Json& chunkJson : document) {
        ++element;
        const Json* metadata = chunkJson.is_object() ? JsonReader::Member(chunkJson, "metadata") : nullptr;
        const Json* grid = chunkJson.is_object() ? JsonReader::Member(chunkJson, "grid") : nullptr;
        const Json* nameJson = metadata && metadata->is_object() ? JsonReader::Member(*metadata, "name") : nullptr;
        // Points into the document instead of copying; null when the name is missing or not a
        // string, and the label then shows only the position.
        const std::string* givenName = nameJson && nameJson->is_string() ? &nameJson->get_ref<const std::string&>()
                                                                          : nullptr;
        const std::string label = ChunkLabel(givenName, element);
        if (!metadata || !metadata->is_object() || !grid || !grid->is_array()) {
            report(LevelIssueKind::MalformedElement, element, label, "element without metadata or grid, skipped");
            continue;
        }

        LevelChunk chunk;
        chunk.mElement = element;
        chunk.mName = JsonReader::GetString(*metadata, "name", Grid::DEFAULT_NAME);
        chunk.mStageObj = JsonReader::GetString(*metadata, "stageobj", Grid::DEFAULT_STAGE_CHUNK);
        chunk.mSequence = JsonReader::GetInt(*metadata, "sequence", -1);
        chunk.mbRand = JsonReader::GetBool(*metadata, "randomplacement", false);
        chunk.mMinDist = ReadDistance(*metadata, "mindistance");
        chunk.mMaxDist = ReadDistance(*metadata, "maxdistance");

        // The list is reused from chunk to chunk, so the previous chunk's placements must go
        // first.
        placements.clear();
        // Stays 0 when no placement passes; the chunk then still gets one empty plane, which keeps
        // mPlanes from being empty.
        std::int32_t lastRow = 0;
        for (const Json& placement : *grid) {
            const std::string name = placement.is_object() ? JsonReader::GetString(placement, "object") : std::string();
            const std::optional<double> x = FiniteNumber(placement, "x");
            const std::optional<double> y = FiniteNumber(placement, "y");
            // Only accepted names enter the map: each of them is looked up in the catalogue once,
            // while an unknown name is reported again at every placement.
            auto found = known.find(name);
            if (found == known.end()) {
                const AssetInfo* info = nullptr;
                if (catalogue && !catalogue->GetAssetByName(name, info)) {
                    report(LevelIssueKind::UnknownObject, element, label,
                           "unknown object \"" + Printable(name) + "\"" +
                               (x && y ? " at " + Cell(std::trunc(*x), std::trunc(*y)) : std::string()));
                    continue;
                }
                found = known.emplace(name, std::make_shared<const std::string>(name)).first;
            }
            // The name is judged before the coordinates, so a placement wrong in both gives one
            // issue, for the name.
            if (!x || !y) {
                report(LevelIssueKind::NotFinite, element, label,
                       "coordinate is not a finite number: " + Printable(name));
                continue;
            }
            // Truncation goes toward zero and comes before the sign test: -0.5 becomes -0 and
            // lands in column 0, while -1.5 becomes -1 and is refused.
            const double column = std::trunc(*x);
            const double row = std::trunc(*y);
            if (column < 0 || row < 0) {
                report(LevelIssueKind::NegativeCoordinate, element, label,
                       "GridBoundsCheck: Asking for a value less than 0, given grid coords(" +
                           std::to_string(Saturated(column)) + ", " + std::to_string(Saturated(row)) + ")");
                continue;
            }
            // The bounds are compared as doubles, so 1e300 is refused before anything is cast to
            // 32 bits.
            if (column >= GridConstants::mWorldWidth) {
                report(LevelIssueKind::ColumnOutOfRange, element, label,
                       "column outside 0-30: " + Printable(name) + " at " + Cell(column, row));
                continue;
            }
            if (row >= GridConstants::MAX_GRID_ROWS) {
                report(LevelIssueKind::RowOutOfRange, element, label,
                       "row beyond 2047: " + Printable(name) + " at " + Cell(column, row));
                continue;
            }
            const Placement placed{found->second, static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
            lastRow = std::max(lastRow, placed.y);
            placements.push_back(placed);
        }

        // Rows count from 0: a last row of 19 gives 19 / 20 + 1 = 1 plane, row 20 gives 2. Row
        // 1280 passes the row check above but needs 65 planes, which costs the whole chunk.
        const std::int32_t planes = lastRow / GridConstants::mGridRowsPerPlane + 1;
        if (planes > GridConstants::MAX_CHUNK_PLANES) {
            report(LevelIssueKind::TooManyChunkPlanes, element, label,
                   "chunk holds more than 64 planes, skipped: " + std::to_string(planes) + " planes");
            continue;
        }
        if (levelPlanes + planes > GridConstants::MAX_LEVEL_PLANES) {
            report(LevelIssueKind::TooManyLevelPlanes, element, label,
                   "level holds more than 2048 planes, chunk skipped");
            continue;
        }
        levelPlanes += planes;

        chunk.mPlanes.reserve(static_cast<std::size_t>(planes));
        for (std::int32_t i = 0; i < planes; ++i) {
            Grid& plane = chunk.mPlanes.emplace_back(GridConstants::mGridRowsPerPlane, GridConstants::mWorldWidth);
            plane.mName = chunk.mName + "_" + std::to_string(i);
            plane.mStageChunk = chunk.mStageObj;
            plane.mDifficulty = GridDifficulty::GRID_EASY;
        }
        // Placements go in by file order, which decides who keeps a contested cell. Chunk row 45
        // lands in plane 45 / 20 = 2 at row 45 % 20 = 5.
        for (const Placement& placed : placements) {
            Grid& plane = chunk.mPlanes[static_cast<std::size_t>(placed.y / GridConstants::mGridRowsPerPlane)];
            const std::int32_t row = placed.y % GridConstants::mGridRowsPerPlane;
            if (plane.AddObject(placed.name, placed.x, row)) continue;
            const std::string* first = plane.GetGameObjectName(placed.x, row);
            // The cell is given with its row in the chunk, as the level file counts it, not its
            // row in the plane.
            report(LevelIssueKind::CellTaken, element, label,
                   "two objects in cell " + Cell(placed.x, placed.y) + ": " + Printable(first ? *first : "") + " and " +
                       Printable(*placed.name));
        }
        out.push_back(std::move(chunk));
    }
    // Also true when every chunk was refused, so a caller that needs chunks must look at out as
    // well.
    return true;
}

} // namespace Frostrun
