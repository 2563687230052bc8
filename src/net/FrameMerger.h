// The host's merge of the game's ticks: this machine's own frame for each
// tick, given as its prediction runs, and every playing machine's frame for
// the same tick, sent ahead by the input delay, become one merged frame that
// every machine runs. A machine behind the game holds the next tick a while,
// never so long that the machines ahead would feel it; past that its frames
// are merged late, as they come, into the tick being merged then. The state
// hashes the machines send are compared with this machine's, and the input
// delay follows the slowest round trip. No socket and no clock: the times
// and the clock reading come in as parameters.
#pragma once

#include "NetMessages.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class CFrameMerger {
public:
    // A machine with persons in the game: its id and its persons' slots
    // (bit slot - 1).
    struct Player {
        int nId = 0;
        std::uint8_t nSlots = 0;
    };
    enum class InputFault { None, OutOfWindow, NotItsSlot };

    // A new game merged from tick 0 on, with `delay`; merging until Stop().
    void Begin(const std::vector<Player>& players, int delay);
    void Stop() { m_bMerging = false; }
    bool IsMerging() const { return m_bMerging; }

    // This machine's frame for the next tick, given at nowMs.
    void OwnFrame(std::vector<NetTurn> turns, std::uint32_t nowMs);
    // A playing machine's frame for `tick`; a fault when the tick is not
    // the one it owes next (or too far ahead) or a turn is for a slot not
    // its own.
    InputFault Input(int id, std::uint32_t tick, const std::vector<NetTurn>& turns);
    // The ticks that can be merged at nowMs, at most a message's worth,
    // from Merged() before the call on; each reads `clock`. intervalMs: the
    // game's tick interval.
    std::vector<NetFrame> Merge(std::uint32_t nowMs, std::int64_t clock, int intervalMs);
    // A frame that stops the game before the next tick; merging ends.
    NetFrame StopFrame(std::int64_t clock);
    // `id` plays no more: from the next tick merged on (Merged()), the
    // computer plays its snakes.
    void Drop(int id);

    // A playing machine's hash after `tick` ticks; false when that tick is
    // not a hash's, not after its last one, or not merged yet.
    bool Hash(int id, std::uint32_t tick, std::uint64_t hash);
    // The machines' hashes against this machine's (`own`: [t - 1] after
    // tick t): the tick whose hashes differ, told once a game.
    std::optional<std::uint32_t> CompareHashes(const std::vector<std::uint64_t>& own);

    // The input delay that covers the slowest of these round trips (-1: not
    // measured yet) at intervalMs a tick.
    static int WantedDelay(const std::vector<int>& roundTripsMs, int intervalMs);
    // Moves the delay a tick towards `wanted`; the frames say from which
    // tick on.
    void FollowDelay(int wanted);
    int Delay() const { return m_nDelay; }

    // The next tick to merge.
    std::uint32_t Merged() const { return m_nMerged; }
    // Turns merged into a later tick than the one they were sent for.
    std::uint32_t LateTurns() const { return m_nLateTurns; }
    bool IsDropped(int id) const;
    // Ticks were merged without its frames.
    bool IsLate(int id) const;
    // The tick its next frame is for.
    std::uint32_t NextInput(int id) const;
    // The time since this machine gave its frame for the oldest tick `id`
    // owes one for is over limitMs.
    bool IsFarBehind(int id, std::uint32_t nowMs, std::uint32_t limitMs) const;

private:
    struct Machine {
        Player player;
        bool bDropped = false;
        std::uint32_t nNextInput = 0;
        // Its frames not merged yet, for the ticks up to nNextInput.
        std::deque<std::vector<NetTurn>> inputs;
        bool bLate = false;
        std::uint32_t nLastHash = 0;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> hashes;  // not compared yet
    };

    Machine* Find(int id);
    const Machine* Find(int id) const;
    // Every machine still playing has its frame for the next tick in, or
    // is late.
    bool IsReady() const;
    // The next tick's merge has waited long enough for the machines
    // behind: the others would feel it.
    bool HoldIsOver(std::uint32_t nowMs, int intervalMs);
    NetFrame MergeNext(std::int64_t clock);

    std::vector<Machine> m_machines;
    bool m_bMerging = false;
    int m_nDelay = 1;
    // This machine's frames from the next tick to merge on, and when it
    // gave its frame for each tick.
    std::deque<std::vector<NetTurn>> m_ownFrames;
    std::vector<std::uint32_t> m_ownAt;
    std::uint32_t m_nMerged = 0;
    bool m_bHolding = false;  // the next tick waits for a machine
    std::uint32_t m_nHeldSince = 0;
    bool m_bAtReach = false;  // this machine's prediction went as far as it goes
    std::uint32_t m_nAtReachSince = 0;
    std::uint32_t m_nLateTurns = 0;
    std::uint8_t m_nHandovers = 0;  // for the next tick merged: slots the computer plays
    bool m_bDesyncTold = false;
};
