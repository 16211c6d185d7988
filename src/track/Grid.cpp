/*
 * Stores a sparse board as a vector of occupied cells sorted by key, where the key counts cells
 * row by row. Adding and looking up both check the bounds first and then search the vector by
 * halving. Copying a rectangle walks the sorted cells and adds each match to another grid, sharing
 * the name.
 */
#include "track/Grid.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Frostrun {

namespace {
// With 2048 rows the largest key is 4095 + 2047 * 4096 = 8388607.
constexpr std::int32_t MAX_GRID_COLS = 4096; // keeps every key inside 32 bits

bool KeyLess(const Grid::Cell& cell, std::int32_t key) { return cell.key < key; }
} // namespace

Grid::Grid(std::int32_t row, std::int32_t col)
    : mRow(std::clamp(row, 0, GridConstants::MAX_GRID_ROWS)), mCol(std::clamp(col, 0, MAX_GRID_COLS)) {}

bool Grid::AddObject(std::string_view goName, std::int32_t x, std::int32_t y) {
    // Checked here as well as in the other overload, so a refused name costs no new string.
    if (!GridBoundsCheck(x, y) || FindCell(hashKey(x, y)) != mGridCells.end()) return false;
    return AddObject(std::make_shared<const std::string>(goName), x, y);
}

bool Grid::AddObject(std::shared_ptr<const std::string> goName, std::int32_t x, std::int32_t y) {
    if (!goName || !GridBoundsCheck(x, y)) return false;
    const std::int32_t key = hashKey(x, y);
    // The search gives both the cell that may hold this key and the place where a new one keeps
    // the vector sorted, which FindCell and CopyGridContents rely on.
    auto at = std::lower_bound(mGridCells.begin(), mGridCells.end(), key, KeyLess);
    if (at != mGridCells.end() && at->key == key) return false;
    mGridCells.insert(at, Cell{key, std::move(goName)});
    if (y >= mRow) mRow = y + 1;
    return true;
}

bool Grid::GridBoundsCheck(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0) {
        Engine::Log::Error("GridBoundsCheck: Asking for a value less than 0, given grid coords(" + std::to_string(x) +
                           ", " + std::to_string(y) + ")");
        return false;
    }
    // Rows are held against the fixed limit and not mRow, which is what lets AddObject grow the
    // grid.
    return x < mCol && y < GridConstants::MAX_GRID_ROWS;
}

GridCellStatus Grid::IsCellEmpty(std::int32_t x, std::int32_t y) const {
    if (!GridBoundsCheck(x, y)) return GridCellStatus::OUT_OF_BOUNDS;
    return FindCell(hashKey(x, y)) == mGridCells.end() ? GridCellStatus::GRIDCELL_EMPTY
                                                       : GridCellStatus::GRIDCELL_NOTEMPTY;
}

const std::string* Grid::GetGameObjectName(std::int32_t x, std::int32_t y) const {
    if (!GridBoundsCheck(x, y)) return nullptr;
    auto at = FindCell(hashKey(x, y));
    return at == mGridCells.end() ? nullptr : at->name.get();
}

void Grid::CopyGridContents(const GridRect& copyRect, Grid& target) const {
    if (mCol <= 0) return;
    // Cells are sorted row by row, so the rectangle's rows are one run of the vector.
    const std::int64_t firstKey = static_cast<std::int64_t>(std::max(copyRect.y, 0)) * mCol;
    auto at = std::lower_bound(mGridCells.begin(), mGridCells.end(), firstKey,
                               [](const Cell& cell, std::int64_t key) { return cell.key < key; });
    for (; at != mGridCells.end(); ++at) {
        const std::int32_t x = at->key % mCol;
        const std::int32_t y = at->key / mCol;
        // Later cells lie in the same row or below, so the walk can end here; a column outside the
        // rectangle just skips its cell.
        if (static_cast<std::int64_t>(y) >= static_cast<std::int64_t>(copyRect.y) + copyRect.height) break;
        if (x < copyRect.x || static_cast<std::int64_t>(x) >= static_cast<std::int64_t>(copyRect.x) + copyRect.width)
            continue;
        // With 31 columns and a rectangle at (0, 20), key 655 is column 4, row 21 and lands in (4,
        // 1). The target applies its own bounds and keeps a cell it already has.
        target.AddObject(at->name, x - copyRect.x, y - copyRect.y);
    }
}

std::vector<Grid::Cell>::const_iterator Grid::FindCell(std::int32_t key) const {
    auto at = std::lower_bound(mGridCells.begin(), mGridCells.end(), key, KeyLess);
    return at != mGridCells.end() && at->key == key ? at : mGridCells.end();
}

} // namespace Frostrun
