#include "Board.h"
#include "Random.h"

#include <gtest/gtest.h>

namespace {

struct Bounds {
    int left, right, top, bottom;
};
const Bounds kStandardBounds[] = {{1, 19, 0, 12}, {1, 35, 0, 22}, {1, 68, 0, 42}};

TEST(BoardTest, FreshBoardHasDefaultBoundsAndNothingOccupied)
{
    CBoard board;
    EXPECT_EQ(board.Left(), 2);
    EXPECT_EQ(board.Right(), 16);
    EXPECT_EQ(board.Top(), 2);
    EXPECT_EQ(board.Bottom(), 16);
    for (int y = 2; y <= 16; ++y)
        for (int x = 2; x <= 16; ++x)
            EXPECT_FALSE(board.GetCell(x, y)) << x << "," << y;
}

TEST(BoardTest, InsidePositionsOfEveryStandardBoardHaveDistinctIndicesApartFromTheWalls)
{
    for (const Bounds& b : kStandardBounds) {
        CBoard board;
        board.SetBounds(b.left, b.right, b.top, b.bottom);
        std::vector<int> owner((b.right - b.left) * (b.bottom + 1) + b.right + 1, 0);
        for (int y = b.top + 1; y < b.bottom; ++y) {
            for (int x = b.left + 1; x < b.right; ++x) {
                const int i = board.CellIndex(x, y);
                ASSERT_GE(i, 0);
                EXPECT_EQ(owner[i]++, 0) << "index " << i << " shared at " << x << "," << y;
            }
        }
        // Fill the whole inside, then every wall of the closed frame still reads free.
        for (int y = b.top + 1; y < b.bottom; ++y)
            for (int x = b.left + 1; x < b.right; ++x)
                ASSERT_TRUE(board.PutCell(x, y, CBoardCell(DirLeft, DirRight, 7)));
        for (int y = b.top; y <= b.bottom; ++y) {
            for (int x = b.left; x <= b.right; ++x) {
                if (!board.IsInside(x, y)) {
                    EXPECT_FALSE(board.GetCell(x, y)) << "wall " << x << "," << y;
                }
            }
        }
    }
}

TEST(BoardTest, StoreGrowsLazilyToTheHighestIndexTouched)
{
    CBoard board;
    board.SetBounds(1, 68, 0, 42);
    EXPECT_EQ(board.StoreSize(), 0u);
    EXPECT_FALSE(board.GetCell(5, 1));
    EXPECT_EQ(board.StoreSize(), static_cast<std::size_t>(5 + 1 * 67 + 1));
    EXPECT_TRUE(board.OccupyIfFree(67, 41, CBoardCell(DirNone, DirRight, 1)));
    EXPECT_EQ(board.StoreSize(), 2815u);
    board.SetBounds(1, 68, 0, 42);
    EXPECT_EQ(board.StoreSize(), 0u);
    EXPECT_FALSE(board.GetCell(67, 41));
}

TEST(BoardTest, CellOperations)
{
    CBoard board;
    board.SetBounds(1, 19, 0, 12);
    const CBoardCell first(DirNone, DirRight, RGB(100, 200, 255));
    const CBoardCell second(DirUp, DirLeft, RGB(1, 2, 3));

    EXPECT_FALSE(board.PutCell(1, 5, first)) << "left wall";
    EXPECT_FALSE(board.PutCell(5, 12, first)) << "bottom wall";

    ASSERT_TRUE(board.OccupyIfFree(5, 5, first));
    EXPECT_FALSE(board.OccupyIfFree(5, 5, second));
    CBoardCell read;
    ASSERT_TRUE(board.GetCell(5, 5, &read));
    EXPECT_EQ(read.exitDir, DirRight);
    EXPECT_EQ(read.colour, RGB(100, 200, 255));

    EXPECT_TRUE(board.PutCell(5, 5, second)) << "overwrites an occupied cell";
    ASSERT_TRUE(board.GetCell(5, 5, &read));
    EXPECT_EQ(read.entryDir, DirUp);

    board.FreeCell(5, 5);
    CBoardCell untouched(DirDown, DirDown, 42);
    EXPECT_FALSE(board.GetCell(5, 5, &untouched));
    EXPECT_EQ(untouched.colour, 42u) << "a free read leaves out untouched";
    ASSERT_TRUE(board.OccupyIfFree(5, 5, first));
    ASSERT_TRUE(board.GetCell(5, 5, &read));
    EXPECT_EQ(read.entryDir, DirNone);
    EXPECT_EQ(read.colour, RGB(100, 200, 255));
}

TEST(BoardTest, DefaultCellIsFreeGreen)
{
    const CBoardCell cell;
    EXPECT_EQ(cell.entryDir, DirNone);
    EXPECT_EQ(cell.exitDir, DirNone);
    EXPECT_EQ(cell.colour, 6604900u);
    EXPECT_EQ(cell.occupied, 0);
    EXPECT_EQ(CBoardCell(DirNone, DirUp, 0).occupied, 1);
}

TEST(DirectionTest, StepAndOpposite)
{
    struct Case {
        int direction;
        bool moves;
        int x, y;
    };
    const Case cases[] = {
        {DirLeft, true, 4, 5}, {DirRight, true, 6, 5}, {DirUp, true, 5, 4},
        {DirDown, true, 5, 6}, {DirNone, false, 5, 5}, {-1, false, 5, 5},
    };
    for (const Case& c : cases) {
        int x = 5, y = 5;
        EXPECT_EQ(Step(x, y, c.direction), c.moves) << c.direction;
        EXPECT_EQ(x, c.x) << c.direction;
        EXPECT_EQ(y, c.y) << c.direction;
    }
    EXPECT_EQ(Opposite(DirLeft), DirRight);
    EXPECT_EQ(Opposite(DirRight), DirLeft);
    EXPECT_EQ(Opposite(DirUp), DirDown);
    EXPECT_EQ(Opposite(DirDown), DirUp);
}

}  // namespace

namespace {

// The blocked grid the opponent floods over follows every change of the cells.
TEST(BoardTest, FreeInsideAgreesWithTheCellsThroughAWholeGame)
{
    CBoard board;
    CRandom random;
    const Bounds b = kStandardBounds[0];
    board.SetBounds(b.left, b.right, b.top, b.bottom);
    for (int step = 0; step < 5000; ++step) {
        const int x = b.left + random.Next() % (b.right - b.left + 1);
        const int y = b.top + random.Next() % (b.bottom - b.top + 1);
        switch (random.Next() % 3) {
        case 0: board.PutCell(x, y, CBoardCell(DirUp, DirUp, 1)); break;
        case 1:
            if (board.IsInside(x, y))
                board.OccupyIfFree(x, y, CBoardCell(DirUp, DirUp, 1));
            break;
        default:
            if (board.IsInside(x, y))
                board.FreeCell(x, y);
        }
        if (step % 500 == 0) {
            for (int cy = b.top; cy <= b.bottom; ++cy)
                for (int cx = b.left; cx <= b.right; ++cx)
                    ASSERT_EQ(board.IsFreeInside(cx, cy),
                              board.IsInside(cx, cy) && !board.GetCell(cx, cy))
                        << cx << "," << cy << " after step " << step;
        }
    }
}

}  // namespace
