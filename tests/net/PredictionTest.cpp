// The game shown ahead of the agreed one: predictions that came true are
// kept; a turn from another machine, a stop or a far-ahead agreed game sets
// the game shown back, runs it on silently and leaves it equal to the agreed
// one; a clock reading that changes nothing is no rollback; a frame in
// already is shown as it is.
#include "Lockstep.h"
#include "Prediction.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the window would be asked to draw, time and wait for.
class CCountingDisplay : public IGameView {
public:
    void Show(const GameEvents& events) override
    {
        for (const GameEvent& event : events) {
            using Kind = GameEvent::Kind;
            draws += event.eKind == Kind::Head || event.eKind == Kind::Erase ||
                     event.eKind == Kind::Food;
            waits += event.eKind == Kind::LevelPause;
            if (event.eKind == Kind::Timer)
                timerMs = event.nValue;
            if (event.eKind == Kind::KillTimer)
                timerMs = 0;
        }
    }
    int draws = 0;
    int waits = 0;
    int timerMs = 0;  // the running timer's interval, 0 when stopped
};

constexpr std::int64_t kStart = 5000;
const NetTurn kOwnDown{1, DirDown};
const NetTurn kOwnLeft{1, DirLeft};
const NetTurn kOtherDown{2, DirDown};
const NetTurn kOtherRight{2, DirRight};

class PredictionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Slot 1 plays here, slot 2 at another machine, slot 3 is a computer.
        m_start.eType = NetMsg::Start;
        m_start.settings.nNumberOfUsers = 3;
        m_start.settings.nPlaygroundSize = 1;
        m_start.settings.nSnakeSpeed = 60;
        m_start.types = {PersonPlayer, PersonPlayer, ComputerPlayer, ComputerPlayer};
        m_start.nRandomState = 77;
        m_start.nStartTime = kStart;
        m_agreed.Begin(m_start);
        m_shown.Begin(m_start, {1});
        // The persons turn away from the walls at once; the host's frame
        // for it is in before the tick is shown.
        Agree({Frame({kOwnDown, kOtherDown})});
    }

    // Shows `ticks` ticks, this machine's person turning as `own` says by tick.
    void Show(int ticks, const std::vector<std::vector<NetTurn>>& own = {})
    {
        for (int i = 0; i < ticks; ++i) {
            const std::uint32_t tick = m_shown.NextTick();
            ASSERT_TRUE(m_shown.Run(m_agreed, tick < own.size() ? own[tick] : NoTurns()));
        }
    }

    // The host's frames for the agreed game's next ticks, run at once.
    void Agree(const std::vector<NetFrame>& frames)
    {
        ASSERT_TRUE(m_agreed.AddFrames(m_agreed.FramesIn(), frames));
        m_agreed.Run(1000);
    }

    static std::vector<NetTurn> NoTurns() { return {}; }
    static NetFrame Frame(std::vector<NetTurn> turns = {}, std::int64_t clock = kStart)
    {
        NetFrame frame;
        frame.nClock = clock;
        frame.turns = std::move(turns);
        return frame;
    }

    // The game shown is the agreed one, tick for tick.
    void ExpectShownIsAgreed()
    {
        ASSERT_EQ(m_shown.NextTick(), m_agreed.NextTick());
        EXPECT_EQ(m_shown.Session()->StateHash(), m_agreed.Session()->StateHash());
    }

    NetMessage m_start;
    CCountingDisplay m_display;
    CLockstep m_agreed;
    CPrediction m_shown{m_display, {}};
};

TEST_F(PredictionTest, PredictionsThatCameTrueAreKept)
{
    Show(7, {{kOwnDown}, {}, {kOwnLeft}});
    // The host's clock moved on by a second: no food is due, nothing differs.
    Agree({Frame(), Frame({kOwnLeft}), Frame({}, kStart + 1), Frame(), Frame(), Frame()});
    EXPECT_FALSE(m_shown.Follow(m_agreed));
    EXPECT_EQ(m_shown.Rollbacks(), 0U);
    ExpectShownIsAgreed();
}

TEST_F(PredictionTest, AnotherMachinesTurnSetsTheGameBackAndItRunsOnSilently)
{
    Show(9, {{kOwnDown}, {}, {kOwnLeft}});
    const int drawn = m_display.draws;
    // Tick 3 had a turn of the other machine's person.
    Agree({Frame(), Frame({kOwnLeft}), Frame({kOtherRight}), Frame()});
    EXPECT_TRUE(m_shown.Follow(m_agreed));
    EXPECT_EQ(m_shown.Rollbacks(), 1U);
    EXPECT_EQ(m_shown.NextTick(), 9U) << "the ticks beyond the agreed game are shown again";
    EXPECT_EQ(m_display.draws, drawn) << "run again silently: the window draws all anew";
    EXPECT_EQ(m_display.timerMs, 60) << "the timer runs on";
    // The rest as predicted: the game shown was right from the rollback on.
    Agree({Frame(), Frame(), Frame(), Frame()});
    EXPECT_FALSE(m_shown.Follow(m_agreed));
    ExpectShownIsAgreed();
    EXPECT_EQ(m_shown.Session()->Game().Snake(2).playerInfo.direction, DirRight);
}

TEST_F(PredictionTest, AStopShowsTheGameWhereTheAgreedOneStopped)
{
    Show(5);
    NetFrame stop = Frame();
    stop.bStop = true;
    Agree({Frame(), stop});
    EXPECT_TRUE(m_shown.Follow(m_agreed));
    EXPECT_FALSE(m_shown.IsRunning());
    ExpectShownIsAgreed();
    EXPECT_EQ(m_display.timerMs, 0) << "the timer stops with the game";
    EXPECT_FALSE(m_shown.Run(m_agreed, {}));
}

TEST_F(PredictionTest, AFarAheadGameIsJumpedTo)
{
    // A spectator that came late: the game as it is now, not run through
    // at the timer's pace.
    std::vector<NetFrame> many(10, Frame());
    many[4].turns = {kOtherRight};
    Agree(many);
    EXPECT_TRUE(m_shown.Follow(m_agreed));
    ExpectShownIsAgreed();
    EXPECT_TRUE(m_shown.IsRunning());
}

}  // namespace
