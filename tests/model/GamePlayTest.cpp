#include "GamePlay.h"
#include "MidiOutput.h"
#include "ModelFixtures.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Logs every cue into the host's call list as "cue <device> <first note>";
// each snake gets its own device number so the log tells which snake played.
class CCueLog : public IMidiDriver {
public:
    explicit CCueLog(std::vector<std::string>& calls) : m_calls(calls) {}
    std::unique_ptr<IMidiOutput> Open(int device) override
    {
        struct Output : IMidiOutput {
            std::vector<std::string>& calls;
            int device;
            int sent = 0;
            Output(std::vector<std::string>& c, int d) : calls(c), device(d) {}
            void Reset() override { sent = 0; }
            void ShortMsg(std::uint32_t word) override
            {
                if (sent++ == 1)
                    calls.push_back("cue " + std::to_string(device) + " " +
                                    std::to_string((word >> 8) & 0xFF));
            }
        };
        return std::make_unique<Output>(m_calls, device);
    }

private:
    std::vector<std::string>& m_calls;
};

// First notes of the cues: who ate, who died, game over, next level.
const std::string kComputerAte = " 65";
const std::string kPersonAte = " 68";
const std::string kComputerDied = " 64";
const std::string kGameOver = " 55";
const std::string kNextLevel = " 36";

class GamePlayTest : public testing::Test {
protected:
    GamePlayTest() : cues(host.calls)
    {
        for (int p = 1; p <= 4; ++p)
            game.Snake(p).midiDevice = p;  // "cue <player> <note>"
    }

    // Starts a game the way the Start command does.
    void Start(int size, int players, int interval = 400)
    {
        game.m_settings.nPlaygroundSize = size;
        game.m_settings.nNumberOfUsers = players;
        game.m_nCurInterval = interval;
        game.NewGame();
        game.m_bRunning = true;
        game.m_tFoodTime = host.now;
        Clear();
    }
    void PutFood(int x, int y)
    {
        game.m_nFoodX = x;
        game.m_nFoodY = y;
    }
    // What the game did so far, as texts.
    const std::vector<std::string>& Calls()
    {
        host.Record(game.Events(), &game);
        game.Events().clear();
        return host.calls;
    }
    void Clear()
    {
        game.Events().clear();
        host.calls.clear();
    }
    int Count(const std::string& prefix)
    {
        Calls();
        return host.Count(prefix);
    }
    bool Logged(const std::string& call)
    {
        const std::vector<std::string>& calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Index(const std::string& call)
    {
        const std::vector<std::string>& calls = Calls();
        return static_cast<int>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }

    CBoard board;
    CEventLog host;
    CCueLog cues;
    CCueOutput output{&cues};
    CGamePlay game{board, host.random, [this] { return host.now; }, SnakeServices{&output}};
};

TEST_F(GamePlayTest, StartLayoutsOnEveryBoard)
{
    struct Case {
        int size;
        int player;
        int tailX, tailY, headX, headY;
        int direction;
    };
    const Case cases[] = {
        {0, 1, 8, 2, 14, 2, DirRight},    {0, 2, 12, 4, 6, 4, DirLeft},
        {0, 3, 8, 8, 14, 8, DirRight},    {0, 4, 12, 10, 6, 10, DirLeft},
        {1, 1, 24, 4, 30, 4, DirRight},   {1, 2, 12, 8, 6, 8, DirLeft},
        {1, 3, 24, 14, 30, 14, DirRight}, {1, 4, 12, 18, 6, 18, DirLeft},
        {2, 1, 57, 8, 63, 8, DirRight},   {2, 2, 12, 16, 6, 16, DirLeft},
        {2, 3, 57, 26, 63, 26, DirRight}, {2, 4, 12, 34, 6, 34, DirLeft},
    };
    const COLORREF colours[] = {RGB(100, 200, 255), RGB(190, 80, 100), RGB(255, 255, 100),
                                RGB(155, 255, 255)};
    for (const Case& c : cases) {
        Start(c.size, 4);
        CSnake& snake = game.Snake(c.player);
        const std::string where =
            "size " + std::to_string(c.size) + " player " + std::to_string(c.player);
        EXPECT_EQ(snake.tailX, c.tailX) << where;
        EXPECT_EQ(snake.tailY, c.tailY) << where;
        EXPECT_EQ(snake.headX, c.headX) << where;
        EXPECT_EQ(snake.headY, c.headY) << where;
        EXPECT_EQ(snake.playerInfo.direction, c.direction) << where;
        EXPECT_EQ(snake.playerInfo.alive, 1);
        EXPECT_EQ(snake.playerInfo.score, 0);
        CBoardCell tail;
        ASSERT_TRUE(board.GetCell(c.tailX, c.tailY, &tail)) << where;
        EXPECT_EQ(tail.entryDir, DirNone);
        EXPECT_EQ(tail.colour, colours[c.player - 1]) << where;
    }
}

TEST_F(GamePlayTest, PlayersBeyondTheNumberAreNotTouched)
{
    game.Snake(3).playerInfo.score = 77;
    Start(0, 2);
    EXPECT_EQ(game.Snake(3).playerInfo.score, 77);
    EXPECT_EQ(game.Snake(3).playerInfo.alive, 0);
    EXPECT_FALSE(board.GetCell(8, 8));
}

TEST_F(GamePlayTest, PersonRunningIntoTheWallEndsTheGameOnTheFifthTick)
{
    Start(0, 1);
    PutFood(3, 10);  // away from the snake
    for (int tick = 1; tick <= 4; ++tick) {
        game.Tick();
        EXPECT_EQ(game.Snake(1).headX, 14 + tick);
        EXPECT_TRUE(game.m_bRunning);
    }
    Clear();
    game.Tick();
    EXPECT_FALSE(game.m_bRunning);
    EXPECT_EQ(game.Snake(1).playerInfo.alive, 0);
    EXPECT_EQ(game.m_eState, GameState::GameOver);
    EXPECT_EQ(game.m_nStatePlayer, 1);
    EXPECT_EQ(game.m_eLink, LinkAction::SendScore);
    const std::vector<std::string> expected = {"cue 1" + kGameOver, "killtimer",
                                               "status KONEC HRY! Hráč č.: 1",
                                               "link Zápis do TOP SCORE zde!"};
    EXPECT_EQ(Calls(), expected);
    game.Tick();
    EXPECT_EQ(Calls().size(), expected.size()) << "ticks do nothing once the game is over";
}

TEST_F(GamePlayTest, AnotherPersonTakingPartLinksTheHomePage)
{
    game.Snake(3).playerInfo.playerType = PersonPlayer;
    game.Snake(3).playerInfo.alive = 0;  // out or in, a person elsewhere counts
    Start(0, 3);
    game.Snake(3).playerInfo.alive = 0;
    board.PutCell(15, 2, CBoardCell(DirNone, DirNone, 1));  // player 1 crashes at once
    game.Tick();
    EXPECT_FALSE(game.m_bRunning);
    EXPECT_EQ(game.m_eLink, LinkAction::HomePage);
}

TEST_F(GamePlayTest, ComputerGoingOutGivesTheOthersDeathPointsAndPlaysOn)
{
    Start(0, 2, 400);
    // Wall in player 2's head at (6, 4).
    for (auto [x, y] : {std::pair{5, 4}, {6, 3}, {6, 5}})
        board.PutCell(x, y, CBoardCell(DirNone, DirNone, 1));
    game.Tick();
    EXPECT_TRUE(game.m_bRunning);
    EXPECT_EQ(game.Snake(2).playerInfo.alive, 0);
    EXPECT_EQ(game.Snake(1).playerInfo.score, 20);
    EXPECT_TRUE(Logged("score 1 20"));
    EXPECT_TRUE(Logged("cue 2" + kComputerDied));
    EXPECT_LT(Index("score 1 20"), Index("cue 2" + kComputerDied));
    EXPECT_EQ(Count("killtimer"), 0);
    EXPECT_TRUE(board.GetCell(6, 4)) << "the dead snake stays as an obstacle";
}

TEST_F(GamePlayTest, DeathPointsByInterval)
{
    const std::pair<int, int> cases[] = {{60, 100}, {120, 80}, {180, 50}, {240, 30},
                                         {400, 20}, {500, 10}, {300, 1}};
    for (auto [interval, points] : cases)
        EXPECT_EQ(CGamePlay::DeathPoints(interval), points) << interval;
}

// Two persons laid by hand on an empty small board.
class HeadOnTest : public GamePlayTest {
protected:
    void Lay(int player, std::vector<std::pair<int, int>> cells, int direction)
    {
        CSnake& s = game.Snake(player);
        s.playerInfo.playerType = PersonPlayer;
        s.playerInfo.alive = 1;
        s.playerInfo.direction = direction;
        auto [x0, y0] = cells.front();
        s.Place(x0, y0, CBoardCell(DirNone, DirNone, RGB(10 * player, 0, 0)));
        for (std::size_t i = 1; i < cells.size(); ++i) {
            auto [px, py] = cells[i - 1];
            auto [x, y] = cells[i];
            s.MoveHead(x > px ? DirRight : x < px ? DirLeft : y > py ? DirDown : DirUp);
        }
    }
    void Begin()
    {
        game.m_settings.nNumberOfUsers = 2;
        game.m_nCurInterval = 400;
        game.m_bRunning = true;
        game.m_tFoodTime = host.now;
        PutFood(17, 10);
    }
    HeadOnTest() { board.SetBounds(1, 19, 0, 12); }
};

TEST_F(HeadOnTest, TwoHeadsIntoOneCellTheLowerPlayerWins)
{
    Lay(1, {{3, 5}, {4, 5}, {5, 5}}, DirRight);
    Lay(2, {{9, 5}, {8, 5}, {7, 5}}, DirLeft);
    Begin();
    game.Tick();
    EXPECT_EQ(game.Snake(1).headX, 6);
    EXPECT_EQ(game.Snake(2).playerInfo.alive, 0);
    EXPECT_EQ(game.m_eState, GameState::GameOver);
    EXPECT_EQ(game.m_nStatePlayer, 2);
    EXPECT_EQ(game.m_eLink, LinkAction::HomePage);
}

TEST_F(HeadOnTest, CellFreedEarlierInTheTickIsFreeLaterNotEarlier)
{
    // Player 1's tail leaves (5,5) before player 2 moves into it.
    Lay(1, {{5, 5}, {6, 5}, {7, 5}}, DirRight);
    Lay(2, {{5, 2}, {5, 3}, {5, 4}}, DirDown);
    Begin();
    game.Tick();
    EXPECT_TRUE(game.m_bRunning);
    EXPECT_EQ(game.Snake(2).headY, 5);

    // Player 2's tail leaves (5,5) only after player 1 has tried to enter it.
    board.SetBounds(1, 19, 0, 12);
    Lay(2, {{5, 5}, {6, 5}, {7, 5}}, DirRight);
    Lay(1, {{5, 2}, {5, 3}, {5, 4}}, DirDown);
    Begin();
    game.Tick();
    EXPECT_FALSE(game.m_bRunning);
    EXPECT_EQ(game.m_eState, GameState::GameOver);
    EXPECT_EQ(game.m_nStatePlayer, 1);
    EXPECT_EQ(game.Snake(2).headX, 7) << "player 2 does not move once the game is over";
}

TEST_F(HeadOnTest, SnakeRunningIntoItsOwnTailCellDies)
{
    Lay(1, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}, DirUp);  // head (5,6) faces its tail (5,5)
    Lay(2, {{12, 9}, {13, 9}, {14, 9}}, DirRight);
    Begin();
    game.Tick();
    EXPECT_EQ(game.Snake(1).playerInfo.alive, 0);
}

TEST_F(HeadOnTest, EatingGrowsScoresAndPlacesNewFood)
{
    Lay(1, {{3, 5}, {4, 5}, {5, 5}}, DirRight);
    Lay(2, {{12, 9}, {13, 9}, {14, 9}}, DirRight);
    Begin();
    PutFood(6, 5);
    host.now += 5;
    game.Tick();
    CSnake& s = game.Snake(1);
    EXPECT_EQ(s.playerInfo.score, 2);
    EXPECT_EQ(s.tailX, 3) << "the tail stays: the snake grew";
    EXPECT_TRUE(Logged("cue 1" + kPersonAte));
    EXPECT_TRUE(Logged("score 1 2"));
    EXPECT_LT(Index("cue 1" + kPersonAte), Index("score 1 2"));
    EXPECT_EQ(Count("food"), 1);
    EXPECT_EQ(game.m_tFoodTime, host.now);
    EXPECT_EQ(Count("erase 3 5"), 0);
    EXPECT_EQ(Count("erase 12 9"), 1);
}

TEST_F(GamePlayTest, FoodTimesOutAfterMoreThanTwentySeconds)
{
    Start(2, 1);
    const int foodX = game.m_nFoodX;
    const int foodY = game.m_nFoodY;
    host.now += 20;
    game.Tick();
    EXPECT_EQ(Count("food"), 0);
    host.now += 1;
    game.Tick();
    EXPECT_TRUE(Logged("erase " + std::to_string(foodX) + " " + std::to_string(foodY)));
    EXPECT_EQ(Count("food"), 1);
    EXPECT_EQ(game.m_tFoodTime, host.now);
}

TEST_F(GamePlayTest, ScoringAndLevelChanges)
{
    struct Case {
        int interval;
        int scoreBefore;
        int scoreAfter;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {400, 9, 11, {}},      {500, 9, 10, {}},
        {500, 10, 12, {400}},  {400, 250, 257, {240, 180, 120}},
        {60, 5000, 5011, {}},  {240, 80, 85, {180}},
        {120, 600, 611, {60}},
    };
    for (const Case& c : cases) {
        Clear();
        host.waitedMs = 0;
        game.m_nCurInterval = c.interval;
        int score = c.scoreBefore;
        game.AddFoodPoints(score);
        Calls();
        EXPECT_EQ(score, c.scoreAfter) << c.interval << "/" << c.scoreBefore;
        EXPECT_EQ(host.waitedMs, 1600 * static_cast<int>(c.levels.size()));
        std::vector<std::string> expected;
        for (int level : c.levels) {
            expected.insert(expected.end(),
                            {"cue 1" + kNextLevel, "status POZOR, DALŠÍ ÚROVEŇ!", "wait 1600 0",
                             "status ", "timer " + std::to_string(level) + " 0"});
        }
        EXPECT_EQ(Calls(), expected) << c.interval << "/" << c.scoreBefore;
        EXPECT_EQ(game.m_nCurInterval, c.levels.empty() ? c.interval : c.levels.back());
    }
}

TEST_F(GamePlayTest, FoodIsNeverNextToAWallNorOnASnake)
{
    for (int size = 0; size <= 2; ++size) {
        Start(size, 4);
        for (int i = 0; i < 2000; ++i) {
            game.PlaceFood();
            const int x = game.m_nFoodX;
            const int y = game.m_nFoodY;
            ASSERT_GE(x, board.Left() + 2);
            ASSERT_LE(x, board.Right() - 2);
            ASSERT_GE(y, board.Top() + 2);
            ASSERT_LE(y, board.Bottom() - 2);
            ASSERT_FALSE(board.GetCell(x, y));
        }
    }
}

TEST_F(GamePlayTest, FoodStaysPutWhenNoCandidateCellIsFree)
{
    Start(0, 1);
    for (int y = 2; y <= 10; ++y)
        for (int x = 3; x <= 17; ++x)
            board.PutCell(x, y, CBoardCell(DirNone, DirNone, 1));
    const int foodX = game.m_nFoodX;
    Clear();
    game.PlaceFood();
    EXPECT_EQ(game.m_nFoodX, foodX);
    EXPECT_EQ(Count("food"), 0);
    board.FreeCell(17, 10);
    game.PlaceFood();
    EXPECT_EQ(game.m_nFoodX, 17);
    EXPECT_EQ(game.m_nFoodY, 10);
}

TEST_F(GamePlayTest, UnknownPlaygroundSizeKeepsThePreviousBoard)
{
    Start(0, 1);
    game.m_settings.nPlaygroundSize = 5;
    game.NewGame();
    EXPECT_EQ(board.Right(), 19);
    EXPECT_TRUE(board.GetCell(8, 2)) << "the old snake's cells stay";
}

TEST(RandomTest, SameSequenceEveryRun)
{
    CRandom a;
    EXPECT_EQ(a.Next(), 41);
    EXPECT_EQ(a.Next(), 18467);
    EXPECT_EQ(a.Next(), 6334);
}

}  // namespace
