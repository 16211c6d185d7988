// The fixed board of every level: 31 cells across the course, 20 rows on one
// track piece. Used by grids, the level builder, the treadmill and the checks.
#pragma once

#include <cstdint>

namespace Frostrun {

struct GridConstants {
    static constexpr std::int32_t mWorldWidth = 31;       // columns of every grid
    static constexpr std::int32_t mGridRowsPerPlane = 20; // rows on one track piece

    // Limits on what a level file may ask for; level files also come from the
    // game-data server, so a crafted one must not grow a grid without bound.
    static constexpr std::int32_t MAX_GRID_ROWS = 2048;   // rows 0..2047 exist at all
    static constexpr std::int32_t MAX_CHUNK_PLANES = 64;  // planes one chunk may cut into
    static constexpr std::int32_t MAX_LEVEL_PLANES = 2048; // planes of all chunks together
};

} // namespace Frostrun
