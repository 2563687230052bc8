// The host's merge without a network: every machine's frame for a tick goes
// into that tick's merged frame, in tick order whatever order the frames
// come in; a machine behind holds the tick until the hold is over and is
// then merged late; a dropped machine's snakes go to the computer from the
// next tick merged; a turn out of its window or for a slot not its own is a
// fault; a differing hash is told once, with its tick; the input delay
// follows the slowest round trip a tick at a time.
#include "FrameMerger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kIntervalMs = 15;
constexpr std::int64_t kClock = 1234;
// Machines 1 and 2 play slots 2 and 3; the host plays slot 1.
constexpr int kA = 1;
constexpr int kB = 2;
const std::vector<CFrameMerger::Player> kPlayers = {{kA, 0b010}, {kB, 0b100}};

NetTurn Turn(int slot, std::uint32_t tick)
{
    return {static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(tick % 4)};
}

// Merges what can be merged at nowMs; the frames appended to `merged`.
void MergeInto(CFrameMerger& merger, std::vector<NetFrame>& merged, std::uint32_t nowMs = 0)
{
    for (NetFrame& frame : merger.Merge(nowMs, kClock, kIntervalMs))
        merged.push_back(std::move(frame));
}

TEST(FrameMergerTest, FramesAreMergedInTickOrderWhateverOrderTheyComeIn)
{
    struct Step {
        int nMachine;  // 0: the host's own frame
        std::uint32_t nTick;
    };
    struct Case {
        const char* szName;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"in_step", {{0, 0}, {kA, 0}, {kB, 0}, {0, 1}, {kA, 1}, {kB, 1}, {0, 2}, {kA, 2}, {kB, 2}}},
        {"host_ahead",
         {{0, 0}, {0, 1}, {0, 2}, {kB, 0}, {kB, 1}, {kA, 0}, {kB, 2}, {kA, 1}, {kA, 2}}},
        {"machines_ahead",
         {{kA, 0}, {kA, 1}, {kA, 2}, {kB, 0}, {kB, 1}, {kB, 2}, {0, 0}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CFrameMerger merger;
        merger.Begin(kPlayers, 3);
        std::vector<NetFrame> merged;
        for (const Step& step : c.steps) {
            if (step.nMachine == 0)
                merger.OwnFrame({Turn(1, step.nTick)}, 0);
            else
                ASSERT_EQ(
                    merger.Input(step.nMachine, step.nTick, {Turn(step.nMachine + 1, step.nTick)}),
                    CFrameMerger::InputFault::None);
            MergeInto(merger, merged);
        }
        ASSERT_EQ(merged.size(), 3U);
        for (std::uint32_t tick = 0; tick < 3; ++tick) {
            const NetFrame& frame = merged[tick];
            EXPECT_EQ(frame.turns,
                      (std::vector<NetTurn>{Turn(1, tick), Turn(2, tick), Turn(3, tick)}))
                << "tick " << tick;
            EXPECT_EQ(frame.nClock, kClock);
            EXPECT_EQ(frame.nDelay, 3);
            EXPECT_FALSE(frame.bStop);
        }
        EXPECT_EQ(merger.Merged(), 3U);
        EXPECT_EQ(merger.LateTurns(), 0U);
    }
}

TEST(FrameMergerTest, AMachineBehindHoldsTheTickUntilTheHoldIsOver)
{
    // The host's prediction at its reach (the delay plus the ticks it
    // predicts, less one, of its own frames waiting) holds one interval;
    // short of it, a second.
    struct Case {
        const char* szName;
        std::size_t nOwnFrames;
        std::uint32_t nHoldMs;
    };
    const Case cases[] = {
        {"short_of_reach", 11, 1000},
        {"at_reach", 12, kIntervalMs},
        {"past_reach", 20, kIntervalMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CFrameMerger merger;
        merger.Begin({{kA, 0b010}}, 1);
        constexpr std::uint32_t kFrom = 5000;
        for (std::uint32_t tick = 0; tick < c.nOwnFrames; ++tick)
            merger.OwnFrame({Turn(1, tick)}, kFrom);
        std::vector<NetFrame> merged;
        MergeInto(merger, merged, kFrom);
        MergeInto(merger, merged, kFrom + c.nHoldMs - 1);
        EXPECT_TRUE(merged.empty());
        EXPECT_FALSE(merger.IsLate(kA));
        MergeInto(merger, merged, kFrom + c.nHoldMs);
        // Late, it holds no tick: every frame of the host's goes out.
        EXPECT_EQ(merged.size(), c.nOwnFrames);
        EXPECT_TRUE(merger.IsLate(kA));
    }
}

TEST(FrameMergerTest, ALateMachinesFramesGoIntoTheTickMergedWhenTheyCome)
{
    CFrameMerger merger;
    merger.Begin({{kA, 0b010}}, 1);
    std::vector<NetFrame> merged;
    merger.OwnFrame({}, 0);
    merger.OwnFrame({}, 0);
    MergeInto(merger, merged, 0);
    MergeInto(merger, merged, 1000);
    ASSERT_EQ(merged.size(), 2U);
    ASSERT_TRUE(merger.IsLate(kA));
    // Its frames for ticks 0 to 2 come while tick 2 is merged: all in it.
    for (std::uint32_t tick = 0; tick < 3; ++tick)
        ASSERT_EQ(merger.Input(kA, tick, {Turn(2, tick)}), CFrameMerger::InputFault::None);
    merger.OwnFrame({}, 1000);
    MergeInto(merger, merged, 1000);
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_EQ(merged[2].turns, (std::vector<NetTurn>{Turn(2, 0), Turn(2, 1), Turn(2, 2)}));
    EXPECT_EQ(merger.LateTurns(), 2U);
    // Caught up: its next frame is for a tick not merged yet.
    EXPECT_FALSE(merger.IsLate(kA));
    merger.OwnFrame({}, 1000);
    MergeInto(merger, merged, 1000);
    EXPECT_EQ(merged.size(), 3U);
}

TEST(FrameMergerTest, ADroppedMachinesSnakesGoToTheComputerFromTheNextTick)
{
    CFrameMerger merger;
    merger.Begin(kPlayers, 1);
    std::vector<NetFrame> merged;
    merger.OwnFrame({}, 0);
    ASSERT_EQ(merger.Input(kA, 0, {Turn(2, 0)}), CFrameMerger::InputFault::None);
    ASSERT_EQ(merger.Input(kB, 0, {Turn(3, 0)}), CFrameMerger::InputFault::None);
    ASSERT_EQ(merger.Input(kB, 1, {Turn(3, 1)}), CFrameMerger::InputFault::None);
    MergeInto(merger, merged);
    ASSERT_EQ(merged.size(), 1U);
    merger.Drop(kB);
    EXPECT_TRUE(merger.IsDropped(kB));
    // Its frame in for tick 1 is not merged; the tick waits for it no more.
    merger.OwnFrame({}, 0);
    ASSERT_EQ(merger.Input(kA, 1, {Turn(2, 1)}), CFrameMerger::InputFault::None);
    MergeInto(merger, merged);
    ASSERT_EQ(merged.size(), 2U);
    EXPECT_EQ(merged[1].nHandovers, 0b100);
    EXPECT_EQ(merged[1].turns, (std::vector<NetTurn>{Turn(2, 1)}));
    merger.OwnFrame({}, 0);
    ASSERT_EQ(merger.Input(kA, 2, {}), CFrameMerger::InputFault::None);
    MergeInto(merger, merged);
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_EQ(merged[2].nHandovers, 0);
}

TEST(FrameMergerTest, ATurnOutOfItsWindowOrForAnotherSlotIsAFault)
{
    using Fault = CFrameMerger::InputFault;
    struct Case {
        const char* szName;
        std::uint32_t nTick;
        NetTurn turn;
        Fault eFault;
    };
    const Case cases[] = {
        {"its_next_tick", 0, Turn(2, 0), Fault::None},
        {"a_tick_skipped", 1, Turn(2, 1), Fault::OutOfWindow},
        {"the_host_slot", 0, Turn(1, 0), Fault::NotItsSlot},
        {"another_machines_slot", 0, Turn(3, 0), Fault::NotItsSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CFrameMerger merger;
        merger.Begin(kPlayers, 1);
        EXPECT_EQ(merger.Input(kA, c.nTick, {c.turn}), c.eFault);
        EXPECT_EQ(merger.NextInput(kA), c.eFault == Fault::None ? 1U : 0U);
    }
    // No further ahead of the merge than the longest delay and one.
    CFrameMerger merger;
    merger.Begin(kPlayers, 1);
    for (std::uint32_t tick = 0; tick <= static_cast<std::uint32_t>(kMaxNetDelay) + 1; ++tick)
        ASSERT_EQ(merger.Input(kA, tick, {}), Fault::None) << tick;
    EXPECT_EQ(merger.Input(kA, kMaxNetDelay + 2, {}), Fault::OutOfWindow);
}

TEST(FrameMergerTest, AMachineFarBehindIsToldByTheTimeOfTheFrameItOwes)
{
    CFrameMerger merger;
    merger.Begin(kPlayers, 1);
    merger.OwnFrame({}, 100);
    merger.OwnFrame({}, 200);
    ASSERT_EQ(merger.Input(kA, 0, {}), CFrameMerger::InputFault::None);
    // A owes tick 1 (given here at 200), B tick 0 (at 100).
    EXPECT_FALSE(merger.IsFarBehind(kA, 3200, 3000));
    EXPECT_TRUE(merger.IsFarBehind(kB, 3101, 3000));
    EXPECT_TRUE(merger.IsFarBehind(kA, 3201, 3000));
    merger.Drop(kB);
    EXPECT_FALSE(merger.IsFarBehind(kB, 9000, 3000));
    merger.Stop();
    EXPECT_FALSE(merger.IsFarBehind(kA, 9000, 3000));
}

class FrameMergerHashTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_merger.Begin(kPlayers, 1);
        std::vector<NetFrame> merged;
        for (std::uint32_t tick = 0; tick < 16; ++tick) {
            m_merger.OwnFrame({}, 0);
            ASSERT_EQ(m_merger.Input(kA, tick, {}), CFrameMerger::InputFault::None);
            ASSERT_EQ(m_merger.Input(kB, tick, {}), CFrameMerger::InputFault::None);
        }
        MergeInto(m_merger, merged);
        ASSERT_EQ(m_merger.Merged(), 16U);
        for (std::uint64_t tick = 1; tick <= 16; ++tick)
            m_own.push_back(tick * 1000);
    }
    // The host's hashes after its first `ticks` ticks.
    std::vector<std::uint64_t> Own(std::size_t ticks) const
    {
        return {m_own.begin(), m_own.begin() + static_cast<std::ptrdiff_t>(ticks)};
    }

    CFrameMerger m_merger;
    std::vector<std::uint64_t> m_own;
};

TEST_F(FrameMergerHashTest, AHashOutOfItsWindowIsRefused)
{
    struct Case {
        const char* szName;
        std::uint32_t nTick;
        bool bTaken;
    };
    const Case cases[] = {
        {"tick_zero", 0, false},      {"not_a_hash_tick", 12, false},
        {"the_same_again", 8, false}, {"not_merged_yet", 24, false},
        {"next", 16, true},
    };
    ASSERT_TRUE(m_merger.Hash(kA, 8, m_own[7]));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(m_merger.Hash(kA, c.nTick, 1), c.bTaken);
    }
}

TEST_F(FrameMergerHashTest, ADifferingHashIsToldOnceWithItsTick)
{
    ASSERT_TRUE(m_merger.Hash(kA, 8, m_own[7]));
    ASSERT_TRUE(m_merger.Hash(kA, 16, m_own[15]));
    ASSERT_TRUE(m_merger.Hash(kB, 8, m_own[7]));
    ASSERT_TRUE(m_merger.Hash(kB, 16, m_own[15] + 1));
    // Tick 16 has not run here yet: its hashes wait.
    EXPECT_EQ(m_merger.CompareHashes(Own(8)), std::nullopt);
    EXPECT_EQ(m_merger.CompareHashes(Own(15)), std::nullopt);
    EXPECT_EQ(m_merger.CompareHashes(Own(16)), std::optional<std::uint32_t>{16});
    EXPECT_EQ(m_merger.CompareHashes(Own(16)), std::nullopt);
    // A new game compares anew.
    SetUp();
    ASSERT_TRUE(m_merger.Hash(kA, 8, 7));
    EXPECT_EQ(m_merger.CompareHashes(Own(8)), std::optional<std::uint32_t>{8});
}

TEST_F(FrameMergerHashTest, ADroppedMachinesHashesAreNotCompared)
{
    ASSERT_TRUE(m_merger.Hash(kB, 8, 7));
    m_merger.Drop(kB);
    EXPECT_EQ(m_merger.CompareHashes(Own(16)), std::nullopt);
}

TEST(FrameMergerTest, TheDelayFollowsTheSlowestRoundTrip)
{
    struct Case {
        const char* szName;
        std::vector<int> roundTripsMs;
        int nIntervalMs;
        int nWanted;
    };
    const Case cases[] = {
        {"alone", {}, 15, 1},
        {"near", {5, 20}, 15, 1},
        {"unmeasured_counts_as_200", {-1, 5}, 15, 7},
        {"slowest_counts", {100, 400, 5}, 15, 24},
        {"slow_game_needs_less", {400}, 60, 1},
        {"slow_game_far_machine", {1000}, 60, 10},
        {"capped", {5000}, 15, kMaxNetDelay},
        {"no_interval", {0}, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const int wanted = CFrameMerger::WantedDelay(c.roundTripsMs, c.nIntervalMs);
        EXPECT_EQ(wanted, c.nWanted);
        // A tick at a time, from the start's delay; the frames carry it.
        CFrameMerger merger;
        merger.Begin(kPlayers, 5);
        for (int step = 1; step <= 40; ++step) {
            const int before = merger.Delay();
            merger.FollowDelay(wanted);
            ASSERT_LE(std::abs(merger.Delay() - before), 1);
        }
        EXPECT_EQ(merger.Delay(), wanted);
        merger.OwnFrame({}, 0);
        ASSERT_EQ(merger.Input(kA, 0, {}), CFrameMerger::InputFault::None);
        ASSERT_EQ(merger.Input(kB, 0, {}), CFrameMerger::InputFault::None);
        EXPECT_EQ(merger.Merge(0, kClock, kIntervalMs).at(0).nDelay, wanted);
    }
}

TEST(FrameMergerTest, TheStopFrameEndsTheMerge)
{
    CFrameMerger merger;
    merger.Begin(kPlayers, 4);
    const NetFrame stop = merger.StopFrame(kClock);
    EXPECT_TRUE(stop.bStop);
    EXPECT_EQ(stop.nClock, kClock);
    EXPECT_EQ(stop.nDelay, 4);
    EXPECT_FALSE(merger.IsMerging());
    merger.OwnFrame({}, 0);
    EXPECT_TRUE(merger.Merge(0, kClock, kIntervalMs).empty());
}

}  // namespace
