// Network play through the test proxy at the game's 60 ms ticks: three
// machines at 100 ms round trip and 2 % loss, then two at 250 ms and 5 %.
// Prints, per run: the largest lateness of a tick against its interval
// (besides the waits before a game over, which is shown only once agreed),
// the ticks from a person's turn to the snake showing it, how often the
// game shown was set back, whether the agreed game's state hashes agreed on
// every tick, and the bytes per second each machine sent and received.
#include "NetRig.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int kIntervalMs = 60;

struct Run {
    const char* szName;
    LinkConditions link;
    std::vector<int> joinPersons;
    std::uint32_t nTicks;
};

void Measure(const Run& run)
{
    CNetRig rig(run.link, kIntervalMs);
    NetHostOptions host;
    host.strName = "host";
    host.settings.nNumberOfUsers = 4;
    host.settings.nPlaygroundSize = 2;
    rig.Host(host);
    for (const int persons : run.joinPersons) {
        NetJoinOptions join;
        join.strName = "guest";
        join.nLocalPersons = persons;
        rig.Join(join);
    }
    if (!rig.WaitForLobby(10000)) {
        std::printf("%s: the lobby did not fill\n", run.szName);
        return;
    }
    const std::map<int, CUdpProxy::Traffic> before = rig.Proxy().TrafficByClient();
    const std::int64_t started = RigNowMs();
    // Games one after another (a person's snake may run into something)
    // until the ticks are played.
    std::uint32_t ticks = 0;
    int games = 0;
    bool bDone = true;
    std::int64_t worstLate = 0;
    std::size_t lateTicks = 0;
    std::vector<std::uint32_t> turnTicks;
    std::size_t disagreements = 0;
    bool bDesync = false;
    std::uint64_t rollbacks = 0;
    std::uint64_t stalled = 0;
    std::uint64_t heldForEnd = 0;
    std::int64_t worstEndWait = 0;
    std::map<const RigMachine*, std::uint32_t> rollbacksBefore;
    while (ticks < run.nTicks && bDone && games < 20) {
        const std::uint32_t left = run.nTicks - ticks;
        bDone = rig.PlayTo(left, static_cast<int>(left) * kIntervalMs * 3);
        ++games;
        const RigMachine& first = *rig.machines.front();
        ticks += first.nShown;
        for (const auto& machine : rig.machines) {
            for (std::size_t i = 1; i < machine->tickTimesMs.size(); ++i) {
                const std::int64_t late =
                    machine->tickTimesMs[i] - machine->tickTimesMs[i - 1] - kIntervalMs;
                if (machine->endWaits[i]) {
                    worstEndWait = std::max(worstEndWait, late);
                    continue;
                }
                worstLate = std::max(worstLate, late);
                lateTicks += late >= kIntervalMs ? 1 : 0;
            }
            const std::size_t common = std::min(first.hashes.size(), machine->hashes.size());
            for (std::size_t t = 0; t < common; ++t)
                disagreements += first.hashes[t] != machine->hashes[t] ? 1 : 0;
            disagreements += machine->Ticks() != first.Ticks() ? 1 : 0;
            const std::vector<std::uint32_t> toScreen = machine->TurnsToScreen();
            turnTicks.insert(turnTicks.end(), toScreen.begin(), toScreen.end());
            bDesync = bDesync || machine->Saw(NetEventKind::Desync);
            stalled += machine->nStalled;
            heldForEnd += machine->nHeldForEnd;
            machine->nStalled = 0;
            machine->nHeldForEnd = 0;
            rollbacks += machine->pGame->Rollbacks() - rollbacksBefore[machine.get()];
            rollbacksBefore[machine.get()] = machine->pGame->Rollbacks();
            machine->events.clear();
        }
        // Every machine sees the game end before the next starts.
        rig.RunUntil(
            [&] {
                return std::none_of(rig.machines.begin(), rig.machines.end(),
                                    [](const auto& m) { return m->pGame->IsRunning(); });
            },
            2000);
    }
    const double seconds = static_cast<double>(RigNowMs() - started) / 1000.0;
    std::sort(turnTicks.begin(), turnTicks.end());

    std::printf("%s: %u ticks in %d games, %.1f s (%s), %zu machines\n", run.szName, ticks, games,
                seconds, bDone ? "finished" : "timed out", rig.machines.size());
    std::printf("  largest lateness of a tick: %lld ms over the %d ms interval; %zu of %zu "
                "machine ticks a whole interval late or more (%s)\n",
                static_cast<long long>(worstLate), kIntervalMs, lateTicks,
                static_cast<std::size_t>(ticks) * rig.machines.size(),
                worstLate <= kIntervalMs ? "every tick within one interval"
                                         : "a tick beyond one interval");
    if (!turnTicks.empty())
        std::printf("  ticks from a turn to the screen: median %u, largest %u (%zu turns)\n",
                    turnTicks[turnTicks.size() / 2], turnTicks.back(), turnTicks.size());
    std::printf("  timer ticks the game shown waited at: %llu as far ahead as it may run, "
                "%llu before a game over it foresaw (the tick after such a wait came up to "
                "%lld ms late, not counted above)\n",
                static_cast<unsigned long long>(stalled),
                static_cast<unsigned long long>(heldForEnd), static_cast<long long>(worstEndWait));
    std::printf("  rollbacks: %.2f per machine second\n",
                static_cast<double>(rollbacks) / seconds /
                    static_cast<double>(rig.machines.size()));
    std::printf("  hashes: %s on every tick; desync event: %s\n",
                disagreements == 0 ? "agree" : "DISAGREE", bDesync ? "YES" : "none");
    std::uint64_t hostBytes = 0;
    for (const auto& [port, traffic] : rig.Proxy().TrafficByClient()) {
        const auto was = before.find(port);
        const std::uint64_t up = traffic.nUp - (was == before.end() ? 0 : was->second.nUp);
        const std::uint64_t down = traffic.nDown - (was == before.end() ? 0 : was->second.nDown);
        hostBytes += up + down;
        std::printf("  joined machine: %.0f B/s sent, %.0f B/s received\n",
                    static_cast<double>(up) / seconds, static_cast<double>(down) / seconds);
    }
    std::printf("  host: %.0f B/s sent and received\n", static_cast<double>(hostBytes) / seconds);
}

}  // namespace

int main()
{
    const Run runs[] = {
        {"100 ms round trip, 2 % loss", {50, 5, 0.02, 0, 0, 0, 21}, {1, 1}, 500},
        {"250 ms round trip, 5 % loss", {125, 10, 0.05, 0, 0, 0, 22}, {1}, 500},
    };
    for (const Run& run : runs)
        Measure(run);
    return 0;
}
