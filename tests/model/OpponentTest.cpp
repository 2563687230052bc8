#include "ModelFixtures.h"
#include "Snake.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class OpponentTest : public testing::Test {
protected:
    // Loads the picture; 'H' is the head (entered and left by `current`), 'F' the food.
    void Load(const std::vector<std::string>& picture, int current)
    {
        LoadAsciiBoard(board, picture);
        for (int r = 0; r < static_cast<int>(picture.size()); ++r)
            for (int c = 0; c < static_cast<int>(picture[r].size()); ++c) {
                const int x = board.Left() + c;
                const int y = board.Top() + r;
                if (picture[r][c] == 'H')
                    SetHead(x, y, current);
                if (picture[r][c] == 'F')
                    food = {x, y};
            }
    }
    void SetHead(int x, int y, int current)
    {
        board.PutCell(x, y, CBoardCell(current, current, RGB(100, 200, 255)));
        for (CSnake* s : {&columns, &rows}) {
            s->headX = x;
            s->headY = y;
        }
    }
    int Choose(CSnake& snake, int size)
    {
        return snake.ChooseDirection(food.first, food.second, size);
    }

    CBoard board;
    CSnake columns{ColumnsFirst, board};
    CSnake rows{RowsFirst, board};
    std::pair<int, int> food;
};

TEST_F(OpponentTest, OpenBoardHeadsForTheFoodByItsStrategy)
{
    struct Case {
        int strategy;
        int current;
        int foodDx, foodDy;  // food relative to the head
        int expected;
    };
    const Case cases[] = {
        {ColumnsFirst, DirUp, -20, 0, DirLeft},
        {ColumnsFirst, DirRight, -20, 2,
         DirDown},  // never straight back: down toward the food's row
        {ColumnsFirst, DirRight, -20, -2, DirUp},
        {ColumnsFirst, DirLeft, 20, 0, DirUp},     // food straight right behind: dy = 0 goes up
        {ColumnsFirst, DirDown, 0, -10, DirLeft},  // food straight above while moving down
        {ColumnsFirst, DirRight, 0, 10, DirDown},
        {RowsFirst, DirDown, 0, -10, DirLeft},
        {RowsFirst, DirDown, 5, -10, DirRight},
        {RowsFirst, DirRight, 0, 10, DirDown},
        {RowsFirst, DirRight, -10, 0, DirUp},
        {RowsFirst, DirUp, 10, 0, DirRight},
    };
    for (const Case& c : cases) {
        board.SetBounds(1, 68, 0, 42);
        SetHead(30, 20, c.current);
        food = {30 + c.foodDx, 20 + c.foodDy};
        CSnake& snake = c.strategy == ColumnsFirst ? columns : rows;
        EXPECT_EQ(Choose(snake, 2), c.expected)
            << "strategy " << c.strategy << " moving " << c.current << " food " << c.foodDx << ","
            << c.foodDy;
    }
}

// Head in a divider row between an upper and a lower region; the food lies
// below, so the preferred direction is down.
std::vector<std::string> Divided(int upperFree, int lowerFree)
{
    const int width = 11;
    const int height = 6;
    std::vector<std::string> rows;
    rows.push_back(std::string(width + 2, '#'));
    auto region = [&](int freeCells, bool lower) {
        std::vector<std::string> part(height, "#" + std::string(width, '.') + "#");
        int blocked = width * height - freeCells;
        // Fill from the outer edge toward the divider, right to left.
        for (int i = 0; i < height && blocked > 0; ++i) {
            std::string& row = part[lower ? height - 1 - i : i];
            for (int c = width; c >= 1 && blocked > 0; --c, --blocked)
                row[c] = 'o';
        }
        return part;
    };
    for (auto& r : region(upperFree, false))
        rows.push_back(r);
    rows.push_back("#ooooHoooooo#");
    auto lower = region(lowerFree, true);
    lower[2][5] = 'F';
    for (auto& r : lower)
        rows.push_back(r);
    rows.push_back(std::string(width + 2, '#'));
    return rows;
}

TEST_F(OpponentTest, ThresholdAndLargestRegion)
{
    struct Case {
        int upper, lower, size;
        int expected;
    };
    const Case cases[] = {
        {59, 60, 0, DirDown},  // the preferred region reaches the small board's 60
        {60, 59, 0, DirUp},    // 59 fails; up passes
        {59, 59, 0, DirUp},    // nothing passes; equal regions go to the lower code
        {20, 40, 0, DirDown},  // nothing passes; the larger region wins
        {40, 20, 0, DirUp},   {60, 59, 1, DirUp},  // standard board: 120 needed, up is larger
        {60, 61, 7, DirDown},                      // any other size index needs 120 too
    };
    for (const Case& c : cases) {
        Load(Divided(c.upper, c.lower), DirRight);
        EXPECT_EQ(Choose(columns, c.size), c.expected)
            << c.upper << "/" << c.lower << " size " << c.size;
    }
}

TEST_F(OpponentTest, FoodNextToTheWallIsTakenWhenItsRegionIsLargeEnough)
{
    Load({"##########", "#FH......#", "#........#", "#........#", "#........#", "#........#",
          "#........#", "#........#", "#........#", "##########"},
         DirUp);
    EXPECT_EQ(Choose(columns, 0), DirLeft) << "63 free cells from the food, past the wall";
}

TEST_F(OpponentTest, BlockedOnAllSidesAnswersLeft)
{
    Load({"#####", "#.o.#", "#oHo#", "#.o.#", "#F..#", "#####"}, DirDown);
    EXPECT_EQ(Choose(columns, 0), DirLeft);
    EXPECT_EQ(Choose(rows, 2), DirLeft);
}

TEST_F(OpponentTest, FreeHeadCellAnswersMinusOne)
{
    board.SetBounds(1, 19, 0, 12);
    columns.headX = 5;
    columns.headY = 5;
    food = {10, 5};
    EXPECT_EQ(Choose(columns, 0), -1);
}

TEST(FloodCountTest, CountsTheRegionWithoutItsStartCellUnlessReturnedTo)
{
    CBoard board;
    CSnake snake(ColumnsFirst, board);
    LoadAsciiBoard(board, {"#####", "#.o.#", "#oo.#", "#...#", "#####"});
    // (2,1) is a free cell with no free neighbour.
    EXPECT_EQ(FloodCount(snake, 2, 1, 60), 0);
    // From (4,1): the region (4,1) (4,2) (2..4,3) has five cells.
    EXPECT_EQ(FloodCount(snake, 4, 1, 60), 5);
    EXPECT_EQ(FloodCount(snake, 4, 1, 3), 3) << "capped";
}

TEST(FloodCountTest, ThresholdBySize)
{
    const std::pair<int, int> cases[] = {{0, 60}, {1, 120}, {2, 200}, {3, 120}, {-1, 120}};
    for (auto [size, threshold] : cases)
        EXPECT_EQ(SpaceThreshold(size), threshold) << size;
}

}  // namespace

namespace {

// The flood count as the rule states it: recursion, a linear list of keys.
int ReferenceFloodCount(CBoard& board, int x, int y, std::vector<int>& visited, int limit)
{
    for (int i = DirLeft; i <= DirDown; ++i) {
        if (static_cast<int>(visited.size()) >= limit)
            return limit;
        int nx = x, ny = y;
        Step(nx, ny, i);
        const int key = nx * 256 + ny;
        if (!board.IsInside(nx, ny) || board.GetCell(nx, ny) ||
            std::find(visited.begin(), visited.end(), key) != visited.end())
            continue;
        visited.push_back(key);
        ReferenceFloodCount(board, nx, ny, visited, limit);
    }
    return static_cast<int>(visited.size());
}

TEST(FloodCountTest, AgreesWithTheRecursiveRuleOnRandomBoards)
{
    CBoard board;
    CSnake snake(ColumnsFirst, board);
    CRandom random;
    for (int round = 0; round < 60; ++round) {
        board.SetBounds(1, 35, 0, 22);
        const int density = 20 + round % 5 * 10;  // percent of cells taken
        for (int y = 1; y < 22; ++y)
            for (int x = 2; x < 35; ++x)
                if (random.Next() % 100 < density)
                    board.PutCell(x, y, CBoardCell(DirNone, DirNone, 1));
        for (int probe = 0; probe < 20; ++probe) {
            const int x = 1 + random.Next() % 35;  // walls and the frame included
            const int y = random.Next() % 23;
            for (int limit : {1, 60, 120, 200, 1000}) {
                std::vector<int> visited;
                ASSERT_EQ(FloodCount(snake, x, y, limit),
                          ReferenceFloodCount(board, x, y, visited, limit))
                    << "round " << round << " at " << x << "," << y << " limit " << limit;
            }
        }
    }
}

}  // namespace
