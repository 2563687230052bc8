// What proving an entry with its replay costs the server: CheckReplay (read,
// compare, play) over real games of one person against computer players,
// per replay and per tick, and for a ten-minute game at the default speed.
//
// verify_bench --write-replays N DIR writes N games of their own for
// bench/topscore-upload-storage.sh.
//
// verify_bench --write-games SECONDS FIRST STEP DIR writes, for SECONDS of
// its CPU time, the distinct games bench/topscore-load.sh submits and uploads
// (see WriteLoadGames).
#include "CpuTime.h"
#include "RecordedGame.h"
#include "VerifyUpload.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// A game of ten minutes at the default speed (a tick of 400 ms), before the
// levels speed it up: the most a typical upload asks of the server.
constexpr int kTenMinutesOfTicks = 10 * 60 * 1000 / 400;

void BM_CheckReplay(benchmark::State& state)
{
    const CRecordedGame game = PlayRecordedGame(2, 4, static_cast<int>(state.range(0)));
    const CVerifyTarget target{2, 4, game.nPersonScore, "Eva", std::time(nullptr)};
    for (auto _ : state) {
        std::string reason;
        if (CheckReplay(game.strReplay, target, reason) != EReplayVerdict::Proven)
            state.SkipWithError(reason.c_str());
    }
    state.counters["ticks"] = game.nTicks;
    state.counters["bytes"] = static_cast<double>(game.strReplay.size());
    // Seconds per tick: the rate of ticks, inverted.
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * game.nTicks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The game ends when the person's snake dies, before the ten minutes are up.
BENCHMARK(BM_CheckReplay)->Arg(kTenMinutesOfTicks)->Unit(benchmark::kMillisecond);

// Games of one person against a computer on playground 1, as the load test's
// entries: the person of game K is "hracK" and game K is played from random
// state K * 7919, for K = nFirst, nFirst + nStep, ... until the process has used
// nSeconds of CPU time (on a busy machine the server gets less too). Each starts now and may last
// up to ten minutes at the default speed; the few still running then are not finished, so no entry
// could be proven by them, and are left out. Writes DIR/K.glxr and one line "FILE NAME SCORE
// PLAYGROUND PLAYERS TICKS" each.
int WriteLoadGames(double nSeconds, int nFirst, int nStep, const std::string& strDir)
{
    constexpr int kPlayground = 1;
    constexpr int kPlayers = 2;
    const double end = CpuSeconds() + nSeconds;
    const std::time_t tStart = std::time(nullptr);
    for (int k = nFirst; CpuSeconds() < end; k += nStep) {
        const std::string name = "hrac" + std::to_string(k);
        const CRecordedGame game =
            PlayRecordedGame(kPlayground, kPlayers, kTenMinutesOfTicks, name, false, tStart,
                             static_cast<std::uint32_t>(k) * 7919);
        if (game.nTicks >= static_cast<std::uint32_t>(kTenMinutesOfTicks))
            continue;
        const std::string file = strDir + "/" + std::to_string(k) + ".glxr";
        std::ofstream(file, std::ios::binary) << game.strReplay;
        std::printf("%s %s %d %d %d %u\n", file.c_str(), name.c_str(), game.nPersonScore,
                    kPlayground, kPlayers, game.nTicks);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--write-games") == 0) {
        const int step = std::atoi(argv[4]);
        if (step < 1)
            return 2;
        return WriteLoadGames(std::atof(argv[2]), std::atoi(argv[3]), step, argv[5]);
    }
    // N games of "Eva" against a computer on playground 1, each its own:
    // DIR/N.glxr, and one line "FILE SCORE" each.
    if (argc == 4 && std::strcmp(argv[1], "--write-replays") == 0) {
        const int count = std::atoi(argv[2]);
        for (int i = 1; i <= count; ++i) {
            const CRecordedGame game =
                PlayRecordedGame(1, 2, 3000, "Eva", false, 0, static_cast<std::uint32_t>(i) * 7919);
            const std::string file = std::string(argv[3]) + "/" + std::to_string(i) + ".glxr";
            std::ofstream(file, std::ios::binary) << game.strReplay;
            std::printf("%s %d\n", file.c_str(), game.nPersonScore);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
