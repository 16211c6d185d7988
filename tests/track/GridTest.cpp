// Grid: placing and reading cells, the board's bounds, copying rectangles and
// whole grids.
#include <gtest/gtest.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "track/Grid.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Frostrun::Grid;
using Frostrun::GridCellStatus;
using Frostrun::GridRect;

TEST(GridNew, CountsAndDefaults) {
    Grid grid(20, 31);
    EXPECT_EQ(grid.NumRows(), 20);
    EXPECT_EQ(grid.NumCols(), 31);
    EXPECT_EQ(grid.mName, "none");
    EXPECT_EQ(grid.mStageChunk, "StageChunk");
    EXPECT_EQ(grid.mDifficulty, Frostrun::GridDifficulty::GRID_EASY);
    EXPECT_TRUE(grid.GridCells().empty());
    // The key is the column plus the row times the number of columns, here 4 + 62 = 66. It is
    // unique as long as the column stays below 31.
    EXPECT_EQ(grid.hashKey(4, 2), 4 + 2 * 31);
}

TEST(GridCells, AddObjectAndReadBack) {
    struct Case {
        const char* name;
        int x, y;
        bool bPlaced;
        const char* logged; // exact error, or null
    };
    const Case cases[] = {
        {"first cell", 0, 0, true, nullptr},
        {"last column", 30, 19, true, nullptr},
        {"row past the last grows the grid", 5, 45, true, nullptr},
        {"column 31 is off the board", 31, 3, false, nullptr},
        {"negative column", -1, 3, false, "GridBoundsCheck: Asking for a value less than 0, given grid coords(-1, 3)"},
        {"negative row", 2, -7, false, "GridBoundsCheck: Asking for a value less than 0, given grid coords(2, -7)"},
        {"row 2048 is beyond every grid", 3, 2048, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid per case, because row 45 makes the grid longer and would spoil the row count
        // of the cases after it.
        Grid grid(20, 31);
        LogCapture log;
        EXPECT_EQ(grid.AddObject("Coin", c.x, c.y), c.bPlaced);
        // Only negative coordinates are logged as errors. A column or row that is too large is
        // refused quietly.
        if (c.logged) EXPECT_TRUE(log.HasExact(LogLevel::Error, c.logged));
        else EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const std::string* name = grid.GetGameObjectName(c.x, c.y);
        if (c.bPlaced) {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(*name, "Coin");
            EXPECT_EQ(grid.IsCellEmpty(c.x, c.y), GridCellStatus::GRIDCELL_NOTEMPTY);
            // The grid grows just far enough to hold the row: y = 45 gives 46 rows, while y = 19
            // leaves the 20.
            EXPECT_EQ(grid.NumRows(), std::max(20, c.y + 1));
        } else {
            EXPECT_EQ(name, nullptr);
            EXPECT_EQ(grid.NumRows(), 20);
        }
    }
}

TEST(GridCells, FirstObjectInACellStays) {
    Grid grid(20, 31);
    EXPECT_TRUE(grid.AddObject("HazardLog", 7, 7));
    // False also means that the cell was taken, not just that it lies off the board. The call
    // changes nothing in that case.
    EXPECT_FALSE(grid.AddObject("Coin", 7, 7));
    EXPECT_EQ(*grid.GetGameObjectName(7, 7), "HazardLog");
    EXPECT_EQ(grid.GridCells().size(), 1u);
}

TEST(GridCells, ReadingNeverGrowsTheGrid) {
    Grid grid(20, 31);
    LogCapture log;
    EXPECT_EQ(grid.GetGameObjectName(3, 500), nullptr); // empty, not an empty string
    // Row 500 lies past the 20 rows but below the limit of 2048, so it counts as empty and not as
    // out of bounds.
    EXPECT_EQ(grid.IsCellEmpty(3, 500), GridCellStatus::GRIDCELL_EMPTY);
    EXPECT_EQ(grid.IsCellEmpty(31, 0), GridCellStatus::OUT_OF_BOUNDS);
    EXPECT_EQ(grid.IsCellEmpty(0, 2048), GridCellStatus::OUT_OF_BOUNDS);
    EXPECT_EQ(grid.IsCellEmpty(-1, 0), GridCellStatus::OUT_OF_BOUNDS);
    // The bounds check measures against the largest board, not the present rows, which is how
    // AddObject can be allowed to grow the grid.
    EXPECT_TRUE(grid.GridBoundsCheck(30, 1999));
    EXPECT_EQ(grid.NumRows(), 20);
    EXPECT_TRUE(log.HasExact(LogLevel::Error, "GridBoundsCheck: Asking for a value less than 0, given grid coords(-1, 0)"));
}

TEST(GridCells, ClearGridRemovesEveryCell) {
    Grid grid(20, 31);
    grid.AddObject("Coin", 1, 1);
    grid.AddObject("Coin", 2, 2);
    grid.ClearGrid();
    EXPECT_TRUE(grid.GridCells().empty());
    EXPECT_EQ(grid.GetGameObjectName(1, 1), nullptr);
}

TEST(GridCopy, CopyGridContentsMovesTheRectangleToTheCorner) {
    Grid chunk(60, 31);
    chunk.AddObject("A", 0, 19);  // above the rectangle
    chunk.AddObject("B", 0, 20);  // its corner
    chunk.AddObject("C", 30, 39); // its far corner
    chunk.AddObject("D", 4, 40);  // below it
    Grid plane(20, 31);
    // The rectangle is given as column, row, width and height, so it covers columns 0 to 30 and
    // rows 20 to 39. Its corner is subtracted from each cell: (30, 39) lands on (30, 19).
    chunk.CopyGridContents(GridRect{0, 20, 31, 20}, plane);
    EXPECT_EQ(plane.GridCells().size(), 2u);
    ASSERT_NE(plane.GetGameObjectName(0, 0), nullptr);
    EXPECT_EQ(*plane.GetGameObjectName(0, 0), "B");
    ASSERT_NE(plane.GetGameObjectName(30, 19), nullptr);
    EXPECT_EQ(*plane.GetGameObjectName(30, 19), "C");

    Grid narrow(20, 31);
    chunk.CopyGridContents(GridRect{1, 20, 30, 20}, narrow); // leaves column 0 out
    ASSERT_EQ(narrow.GridCells().size(), 1u);
    // The rectangle now starts at column 1, so "C" moves from column 30 to 29, and "B" in column 0
    // stays behind.
    EXPECT_EQ(*narrow.GetGameObjectName(29, 19), "C");
}

TEST(GridCopy, CopiesAreIndependent) {
    Grid original(20, 31);
    original.mName = "intro_0";
    original.mStageChunk = "IcyChunk";
    original.AddObject("Coin", 3, 4);
    Grid copy(original);
    // The copy is both added to and cleared, so storage shared with the original would show as an
    // extra cell or as a lost one.
    copy.AddObject("HazardLog", 5, 5);
    copy.ClearGrid();
    EXPECT_EQ(copy.mName, "intro_0");
    EXPECT_EQ(copy.mStageChunk, "IcyChunk");
    ASSERT_NE(original.GetGameObjectName(3, 4), nullptr);
    EXPECT_EQ(original.GridCells().size(), 1u);
    EXPECT_EQ(original.GetGameObjectName(5, 5), nullptr);
}

// A track piece takes a copy of each plane it carries; once its grid has held
// a plane as full, later copies reuse the storage.
TEST(GridCopy, CopyIntoAUsedGridAllocatesNothing) {
    Grid full(20, 31);
    // One object per column fills 31 separate cells. The name is 31 characters long, too long for
    // the usual in-place string buffers, so the storage of the strings is tested as well as that
    // of the cells.
    for (int x = 0; x < 31; ++x) full.AddObject("PickupQuestionMarkWithALongName", x, x % 20);
    Grid sparse(20, 31);
    sparse.AddObject("Coin", 15, 10);
    Grid carried;
    carried = full; // warm
    // Counted only after the first full copy, which is allowed to allocate.
    const std::uint64_t before = Engine::AllocationCounter::Count();
    for (int i = 0; i < 10; ++i) {
        // Going from 31 cells to 1 and back to 31 shows that a smaller copy does not give up the
        // storage the next full one needs.
        carried = sparse;
        carried = full;
    }
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
    EXPECT_EQ(carried.GridCells().size(), 31u);
}
