// A rectangle of cells with at most one object name per cell: a designer chunk
// of a level file or one 20-row plane cut from it. Built by the level reader,
// dealt by the level builder, carried by a track piece.
//
// Cells are kept sorted by key in one vector and names are shared, so copying
// a plane into a grid that already held one allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "track/GridConstants.h"

namespace Frostrun {

enum class GridDifficulty { GRID_EASY = 0, GRID_MEDIUM = 1, GRID_HARD = 2 };
enum class GridCellStatus { OUT_OF_BOUNDS = 0, GRIDCELL_EMPTY = 1, GRIDCELL_NOTEMPTY = 2 };

struct GridRect {
    std::int32_t x = 0;      // left edge, column
    std::int32_t y = 0;      // top edge, row
    std::int32_t width = 0;  // columns
    std::int32_t height = 0; // rows
};

class Grid {
public:
    static constexpr const char* DEFAULT_NAME = "none";
    static constexpr const char* DEFAULT_STAGE_CHUNK = "StageChunk";

    struct Cell {
        std::int32_t key = 0;                    // x + y * NumCols
        std::shared_ptr<const std::string> name; // never null for a stored cell
    };

    Grid() : Grid(GridConstants::mGridRowsPerPlane, GridConstants::mWorldWidth) {}
    Grid(std::int32_t row, std::int32_t col);

    // ---- cells ----
    // Places the name when the cell is inside the board and free; the first
    // object in a cell stays. Rows grow up to the last row asked for (at most
    // MAX_GRID_ROWS); columns never grow.
    bool AddObject(std::string_view goName, std::int32_t x, std::int32_t y);
    // The same with a name shared by many cells (the level reader's).
    bool AddObject(std::shared_ptr<const std::string> goName, std::int32_t x, std::int32_t y);
    // False for a negative coordinate (logged), a column at NumCols or beyond,
    // or a row at MAX_GRID_ROWS or beyond. Never changes the grid: a row past
    // the last one is simply empty.
    bool GridBoundsCheck(std::int32_t x, std::int32_t y) const;
    GridCellStatus IsCellEmpty(std::int32_t x, std::int32_t y) const;
    // Null when the cell is empty or out of bounds.
    const std::string* GetGameObjectName(std::int32_t x, std::int32_t y) const;
    // Copies the occupied cells inside copyRect into target, the rectangle's
    // corner becoming target's cell (0, 0).
    void CopyGridContents(const GridRect& copyRect, Grid& target) const;
    void ClearGrid() { mGridCells.clear(); }

    std::int32_t hashKey(std::int32_t x, std::int32_t y) const { return x + y * mCol; }

    // ---- properties ----
    std::int32_t NumRows() const { return mRow; }
    std::int32_t NumCols() const { return mCol; }
    void SetNumRows(std::int32_t rows) { mRow = rows; }
    // Occupied cells in key order (row by row, columns ascending).
    const std::vector<Cell>& GridCells() const { return mGridCells; }
    void Reserve(std::size_t cells) { mGridCells.reserve(cells); }

    std::string mName = DEFAULT_NAME;
    std::string mStageChunk = DEFAULT_STAGE_CHUNK; // template of the track piece that carries it
    GridDifficulty mDifficulty = GridDifficulty::GRID_EASY;

private:
    std::vector<Cell>::const_iterator FindCell(std::int32_t key) const;

    std::int32_t mRow; // number of rows
    std::int32_t mCol; // number of columns
    std::vector<Cell> mGridCells; // sorted by key
};

} // namespace Frostrun
