// What proving an entry with its replay costs the server: CheckReplay (read,
// compare, play) over real games of one person against computer players,
// per replay and per tick, and for a ten-minute game at the default speed.
//
// verify_bench --write-replays N DIR writes N games of their own for
// bench/topscore-upload-storage.sh.
//
// verify_bench --write-replay FILE writes the replay the load test
// uploads (a game of some ten minutes, see bench/topscore-load.sh) and
// prints its entry: "score players playground".
#include "RecordedGame.h"
#include "VerifyUpload.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <ctime>
#include <fstream>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-replay") == 0) {
        const CRecordedGame game = PlayRecordedGame(1, 2, kTenMinutesOfTicks);
        std::ofstream(argv[2], std::ios::binary) << game.strReplay;
        std::printf("%d 2 1\n", game.nPersonScore);
        return 0;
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
