#include "ModelFixtures.h"
#include "Snake.h"

#include <gtest/gtest.h>

namespace {

class SnakeTest : public testing::Test {
protected:
    SnakeTest() { board.SetBounds(1, 19, 0, 12); }

    // Places the snake at (x, y) heading `d` and moves it `moves` cells.
    void Lay(int x, int y, int d, int moves)
    {
        ASSERT_TRUE(snake.Place(x, y, CBoardCell(DirNone, d, RGB(100, 200, 255))));
        for (int i = 0; i < moves; ++i)
            ASSERT_TRUE(snake.MoveHead(d));
        snake.playerInfo.direction = d;
    }
    // One tick of a snake that does not eat.
    bool Advance(int d)
    {
        if (!snake.MoveHead(d))
            return false;
        return snake.MoveTail();
    }

    CBoard board;
    CSnake snake{ColumnsFirst, board};
};

TEST_F(SnakeTest, SetupLaysAChainFromTailToHead)
{
    Lay(8, 2, DirRight, 6);
    for (int x = 8; x <= 14; ++x)
        EXPECT_TRUE(board.GetCell(x, 2)) << x;
    CBoardCell cell;
    int x, y;
    ASSERT_TRUE(snake.GetTail(x, y, cell));
    EXPECT_EQ(x, 8);
    EXPECT_EQ(cell.entryDir, DirNone);
    EXPECT_EQ(cell.exitDir, DirRight);
    ASSERT_TRUE(snake.GetHead(x, y, cell));
    EXPECT_EQ(x, 14);
    EXPECT_EQ(cell.entryDir, DirRight);
    EXPECT_EQ(cell.exitDir, DirRight);
    EXPECT_EQ(cell.colour, RGB(100, 200, 255));
}

TEST_F(SnakeTest, CrashIntoWallLeavesHeadPointingAtTheObstacle)
{
    Lay(15, 5, DirRight, 3);  // head at (18, 5), the right wall at 19
    EXPECT_FALSE(snake.MoveHead(DirRight));
    EXPECT_EQ(snake.headX, 18);
    CBoardCell head;
    ASSERT_TRUE(board.GetCell(18, 5, &head));
    EXPECT_EQ(head.exitDir, DirRight);
}

TEST_F(SnakeTest, HeadCannotEnterItsOwnTailCellBeforeTheTailMoves)
{
    // A 4-cell ring-shaped snake: tail at (5,5), head at (5,6) after right, down, left.
    ASSERT_TRUE(snake.Place(5, 5, CBoardCell(DirNone, DirRight, 1)));
    ASSERT_TRUE(snake.MoveHead(DirRight));
    ASSERT_TRUE(snake.MoveHead(DirDown));
    ASSERT_TRUE(snake.MoveHead(DirLeft));
    EXPECT_FALSE(snake.MoveHead(DirUp)) << "the tail still occupies (5,5)";
}

TEST_F(SnakeTest, TailFollowsEveryTurn)
{
    Lay(5, 5, DirRight, 2);  // (5,5)..(7,5)
    ASSERT_TRUE(Advance(DirRight));
    ASSERT_TRUE(Advance(DirUp));
    ASSERT_TRUE(Advance(DirLeft));
    // Head path: (8,5) (8,4) (7,4); three tail moves took the tail to (8,5).
    EXPECT_EQ(snake.tailX, 8);
    EXPECT_EQ(snake.tailY, 5);
    ASSERT_TRUE(Advance(DirLeft));
    EXPECT_EQ(snake.tailX, 8);
    EXPECT_EQ(snake.tailY, 4) << "the tail turned up where the head did";
    ASSERT_TRUE(Advance(DirLeft));
    EXPECT_EQ(snake.tailX, 7);
    EXPECT_EQ(snake.tailY, 4);
    EXPECT_FALSE(board.GetCell(8, 4));
    EXPECT_FALSE(board.GetCell(8, 5));
}

TEST_F(SnakeTest, TurnRefusesReversals)
{
    struct Case {
        std::vector<int> turns;
        int expected;
    };
    const Case cases[] = {
        {{DirLeft}, DirRight},          // straight back into the neck
        {{DirUp, DirDown}, DirUp},      // reverse of a pending turn
        {{DirUp, DirRight}, DirRight},  // a pending turn replaced
        {{DirDown, DirLeft}, DirDown},  // left reverses the last move made
        {{DirNone}, DirRight},          // not a direction
    };
    for (const Case& c : cases) {
        board.SetBounds(1, 19, 0, 12);
        Lay(5, 5, DirRight, 3);
        EXPECT_TRUE(snake.HasDirection());
        for (int d : c.turns)
            snake.Turn(d);
        EXPECT_EQ(snake.playerInfo.direction, c.expected) << "first turn " << c.turns.front();
    }
}

TEST_F(SnakeTest, ASnakeWithoutAnEnteredHeadHasNoDirectionAndTurnsNowhere)
{
    // Never placed: the head sits on the frame's corner, which reads as free.
    // The asked direction itself becomes the forbidden one: nothing changes.
    snake.playerInfo.direction = DirUp;
    EXPECT_FALSE(snake.HasDirection());
    EXPECT_FALSE(snake.Turn(DirLeft));
    EXPECT_EQ(snake.playerInfo.direction, DirUp);

    // Placed in an earlier game whose board was emptied since.
    Lay(5, 5, DirRight, 3);
    EXPECT_TRUE(snake.HasDirection());
    EXPECT_TRUE(snake.Turn(DirUp));
    snake.playerInfo.direction = DirRight;
    board.SetBounds(1, 19, 0, 12);
    EXPECT_FALSE(snake.HasDirection());
    EXPECT_FALSE(snake.Turn(DirUp));
    EXPECT_EQ(snake.playerInfo.direction, DirRight);
}

TEST(PlayerInfoTest, SetDirectionIgnoresReversesAndNonDirections)
{
    CPlayerInfo info;
    info.direction = DirLeft;
    info.SetDirection(DirRight);
    EXPECT_EQ(info.direction, DirLeft);
    info.SetDirection(DirNone);
    EXPECT_EQ(info.direction, DirLeft);
    info.SetDirection(DirDown);
    EXPECT_EQ(info.direction, DirDown);
}

}  // namespace
