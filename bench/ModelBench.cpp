// Speed of the game model: one tick in a crowded large board with four
// computer players, and one opponent decision in open space.
#include "GamePlay.h"
#include "NullGameHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

struct SnakeState {
    int headX, headY, tailX, tailY;
    CPlayerInfo info;
};

// The worst case of a tick: four computer snakes on the large board, each
// shut in a room of 199 free cells, one short of the threshold. Every
// decision floods the room from three sides without passing, so each
// snake runs three full flood counts.
void BM_TickCrowded(benchmark::State& state)
{
    CBoard board;
    CNullGameHost host;
    CGamePlay game(host, board);
    game.m_settings.nPlaygroundSize = 2;
    game.m_settings.nNumberOfUsers = 4;
    game.m_settings.nSnakeSound = 0;
    for (int p = 1; p <= 4; ++p)
        game.Snake(p).playerInfo.playerType = ComputerPlayer;
    game.m_nCurInterval = 60;
    game.NewGame();

    // Rooms of 16 x 13 cells around each seven-cell snake: 201 free cells,
    // less two blocked corners.
    auto inRoom = [&](int x, int y) {
        for (int p = 1; p <= 4; ++p) {
            const CSnake& s = game.Snake(p);
            const int left = std::min(s.headX, s.tailX) - (s.headX > s.tailX ? 7 : 4);
            if (x >= left && x < left + 16 && y >= s.headY - 6 && y <= s.headY + 6)
                return !(y == s.headY - 6 && (x == left || x == left + 15));
        }
        return false;
    };
    for (int y = 1; y < 42; ++y)
        for (int x = 2; x < 68; ++x)
            if (!inRoom(x, y) && !board.GetCell(x, y))
                board.PutCell(x, y, CBoardCell(DirNone, DirNone, 1));
    game.m_nFoodX = 30;
    game.m_nFoodY = 20;
    game.m_bRunning = true;

    const CBoard savedBoard = board;
    SnakeState saved[4];
    for (int p = 0; p < 4; ++p) {
        CSnake& s = game.Snake(p + 1);
        saved[p] = {s.headX, s.headY, s.tailX, s.tailY, s.playerInfo};
    }
    for (auto _ : state) {
        board = savedBoard;
        for (int p = 0; p < 4; ++p) {
            CSnake& s = game.Snake(p + 1);
            s.headX = saved[p].headX;
            s.headY = saved[p].headY;
            s.tailX = saved[p].tailX;
            s.tailY = saved[p].tailY;
            s.playerInfo = saved[p].info;
        }
        game.m_bRunning = true;
        const auto start = std::chrono::steady_clock::now();
        game.Tick();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_TickCrowded)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A running game of four computers on the large board, tick after tick;
// a new game starts whenever every snake is out.
void BM_TickPlaying(benchmark::State& state)
{
    CBoard board;
    CNullGameHost host;
    CGamePlay game(host, board);
    game.m_settings = {4, 60, 2, 0, 0};
    for (int p = 1; p <= 4; ++p)
        game.Snake(p).playerInfo.playerType = ComputerPlayer;
    game.m_nCurInterval = 60;
    game.NewGame();
    game.m_bRunning = true;
    for (auto _ : state) {
        game.Tick();
        bool anyAlive = false;
        for (int p = 1; p <= 4; ++p)
            anyAlive |= game.Snake(p).playerInfo.alive == 1;
        if (!anyAlive) {
            state.PauseTiming();
            game.NewGame();
            game.m_bRunning = true;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TickPlaying)->Unit(benchmark::kMicrosecond);

void BM_ChooseDirectionOpen(benchmark::State& state)
{
    CBoard board;
    board.SetBounds(1, 68, 0, 42);
    CSnake snake(ColumnsFirst, board);
    snake.Place(30, 20, CBoardCell(DirNone, DirUp, 1));
    board.PutCell(30, 20, CBoardCell(DirUp, DirUp, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(snake.ChooseDirection(5, 5, 2));
}
BENCHMARK(BM_ChooseDirectionOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
