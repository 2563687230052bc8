// Quick turns with and without the turn queue: which way the snake of
// player 1 moves tick by tick, for the turns pressed before each tick.
#include "TurnQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct QueueCase {
    const char* what;
    bool bQueue;
    std::vector<std::vector<int>> presses;  // before tick 1, 2, ...
    std::string moves;                      // the ticks' moves: L, R, U, D
};

const QueueCase kCases[] = {
    // Player 1 starts heading right, in the upper half of the board.
    {"without the queue a second turn in a tick is lost to the reversal check",
     false,
     {{DirDown, DirLeft}, {}, {}},
     "DDD"},
    {"with the queue the U-turn takes two ticks", true, {{DirDown, DirLeft}, {}, {}}, "DLL"},
    {"a reversal of the last turn is dropped", true, {{DirDown, DirUp}, {}, {}}, "DDD"},
    {"the same turn again is dropped", true, {{DirDown, DirDown, DirLeft}, {}, {}}, "DLL"},
    {"three wait, a fourth is dropped",
     true,
     {{DirDown, DirLeft, DirDown, DirRight, DirDown}, {}, {}, {}, {}},
     "DLDRR"},
    {"a turn in the next tick comes after the waiting ones",
     true,
     {{DirDown, DirLeft}, {DirDown}, {}, {}},
     "DLDD"},
    {"a refused reversal of the snake's own way waits for nothing", true, {{DirLeft}, {}}, "RR"},
};

std::string Moves(const QueueCase& c)
{
    CGameSession session([] { return std::time_t{1000}; });
    session.Game().m_settings.nNumberOfUsers = 1;
    session.Game().m_settings.nPlaygroundSize = 2;
    session.Apply({GameInput::Kind::Start});
    CTurnQueue queue;
    queue.SetEnabled(c.bQueue);
    std::string moves;
    for (const std::vector<int>& before : c.presses) {
        for (int direction : before)
            queue.Press(session, 1, direction);
        const CSnake& snake = session.Game().Snake(1);
        const int x = snake.headX;
        const int y = snake.headY;
        session.Tick();
        queue.AfterTick(session);
        moves += snake.headX < x ? 'L' : snake.headX > x ? 'R' : snake.headY < y ? 'U' : 'D';
    }
    return moves;
}

TEST(TurnQueueTest, QuickTurnsMoveTheSnakeAsPressed)
{
    for (const QueueCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Moves(c), c.moves);
    }
}

TEST(TurnQueueTest, PlayersQueueApartAndOutsideAGameTurnsGoStraightThrough)
{
    CGameSession session([] { return std::time_t{1000}; });
    session.Game().m_settings.nNumberOfUsers = 2;
    session.Game().m_settings.nPlaygroundSize = 2;
    session.Apply({GameInput::Kind::Start});
    CTurnQueue queue;
    queue.SetEnabled(true);
    queue.Press(session, 1, DirDown);
    queue.Press(session, 1, DirLeft);
    queue.Press(session, 2, DirDown);
    queue.Press(session, 2, DirRight);
    EXPECT_EQ(queue.Waiting(1), 1u);
    EXPECT_EQ(queue.Waiting(2), 1u);
    queue.Clear();
    EXPECT_EQ(queue.Waiting(1), 0u);
    // Outside a game a turn goes straight to the snake, as without the queue.
    session.Apply({GameInput::Kind::Stop});
    queue.Press(session, 1, DirUp);
    queue.Press(session, 1, DirLeft);
    EXPECT_EQ(queue.Waiting(1), 0u);
}

}  // namespace
