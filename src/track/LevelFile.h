// Reads a level file: a JSON array of designer chunks, each a sparse grid of
// template names, cut into 20-row planes. Level files also come from the
// game-data server, so everything a crafted file may ask for is bounded; each
// refused or dropped input is reported as an issue. The level builder logs the
// issues that matter in play; the level check lists them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "track/Grid.h"

namespace Frostrun {

class AssetLoader;

// One chunk as read, with its planes.
struct LevelChunk {
    std::int32_t mElement = 0;               // position in the file's array
    std::string mName = Grid::DEFAULT_NAME;  // "name"
    std::string mStageObj = Grid::DEFAULT_STAGE_CHUNK; // "stageobj"
    std::int32_t mSequence = -1;             // "sequence", truncated
    bool mbRand = false;                     // "randomplacement"
    std::uint32_t mMinDist = 0;              // "mindistance", truncated, negative gives 0
    std::uint32_t mMaxDist = 0;              // "maxdistance", the same
    std::vector<Grid> mPlanes;               // at least one
};

enum class LevelIssueKind {
    NotALevel,          // the document is not an array
    MalformedElement,   // no "metadata" object or no "grid" array: skipped
    NotFinite,          // "x" or "y" missing or not a finite number: refused
    ColumnOutOfRange,   // column beyond 30: refused
    RowOutOfRange,      // row beyond 2047: refused
    NegativeCoordinate, // refused by the grid
    UnknownObject,      // not in the catalogue: dropped
    CellTaken,          // a second object in one cell: dropped, the first stays
    TooManyChunkPlanes, // more than 64 planes: the chunk is skipped
    TooManyLevelPlanes, // the level would pass 2048 planes: the chunk is skipped
};

struct LevelIssue {
    LevelIssueKind kind;
    std::int32_t element = -1;  // position of the chunk in the array; -1 for the whole file
    std::string chunk;          // "chunk \"name\" (element 3)", or "element 3" without a name
    std::string problem;        // what is wrong, with the object and its cell
};

class LevelFile {
public:
    using IssueSink = std::function<void(const LevelIssue&)>;

    // Appends the readable chunks of the document to out, in file order. Names
    // the catalogue has no plain entry for are dropped; a null catalogue knows
    // every name. Returns false only when the document is not an array.
    static bool Read(const Engine::Json& document, const AssetLoader* catalogue, std::vector<LevelChunk>& out,
                     const IssueSink& issues);

    // A name as it may appear in a message: at most 64 characters, control characters as "?".
    static std::string Printable(std::string_view text);
};

} // namespace Frostrun
