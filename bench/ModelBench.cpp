// Speed of the game model: one tick in a crowded large board with four
// computer players, and one opponent decision in open space.
#include "GamePlay.h"
#include "GameSession.h"
#include "Replay.h"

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
    CRandom host;
    CGamePlay game(board, host, [] { return std::time_t{0}; });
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
        game.Events().clear();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_TickCrowded)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Four computers on the large board at the fastest speed, silent.
void SetUpFourComputers(CGamePlay& game)
{
    game.m_settings = {4, 60, 2, 0, 0};
    for (int p = 1; p <= 4; ++p)
        game.Snake(p).playerInfo.playerType = ComputerPlayer;
}

bool AnyAlive(CGamePlay& game)
{
    for (int p = 1; p <= 4; ++p)
        if (game.Snake(p).playerInfo.alive == 1)
            return true;
    return false;
}

// A running game of four computers on the large board, tick after tick;
// a new game starts whenever every snake is out.
void BM_TickPlaying(benchmark::State& state)
{
    CBoard board;
    CRandom host;
    CGamePlay game(board, host, [] { return std::time_t{0}; });
    SetUpFourComputers(game);
    game.m_nCurInterval = 60;
    game.NewGame();
    game.m_bRunning = true;
    for (auto _ : state) {
        game.Tick();
        game.Events().clear();  // as a view takes them
        if (!AnyAlive(game)) {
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

// The same running game through a session, which reads the clock once a
// tick and records its changes: the difference to BM_TickPlaying is what
// recording a replay costs a tick.
void BM_SessionTickPlaying(benchmark::State& state)
{
    std::time_t now = 1000;
    std::uint32_t ticks = 0;
    CGameSession session([&] { return now + ticks / 16; });
    SetUpFourComputers(session.Game());
    session.Apply({GameInput::Kind::Start});
    for (auto _ : state) {
        session.Tick();
        session.ClearEvents();  // as a view takes them
        ++ticks;
        if (!AnyAlive(session.Game())) {
            state.PauseTiming();
            session.Apply({GameInput::Kind::Start});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SessionTickPlaying)->Unit(benchmark::kMicrosecond);

// --check-replay's work: a recorded game of four computers on the large
// board played again without a display; reported per 1,000 ticks.
void BM_CheckReplay(benchmark::State& state)
{
    std::time_t now = 1000;
    CGameSession session([&] { return now; });
    SetUpFourComputers(session.Game());
    session.Apply({GameInput::Kind::Start});
    while (AnyAlive(session.Game()) && session.TickCount() < 20000) {
        now = 1000 + session.TickCount() / 16;
        session.Tick();
        session.ClearEvents();
    }
    const Replay replay = RecordReplay(session, {});
    const std::string bytes = WriteReplay(replay);
    for (auto _ : state) {
        Replay read;
        ReplayResult result;
        std::string error;
        if (!ReadReplay(bytes, read, error) || !RunReplay(read, result, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(result.nHash);
    }
    state.counters["ticks"] = replay.nTicks;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // Seconds per 1,000 ticks: the rate of thousands of ticks, inverted.
    state.counters["per_1000_ticks"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * replay.nTicks / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
