// A replay played against a fake view: its speed keys, its pause, its
// label, its end, and the play it gives back when F2 ends it.
#include "FakePlayView.h"
#include "LocalPlay.h"
#include "ReplayPlay.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A short game of one person and a computer, as the own play keeps it.
Replay RecordedGame(int ticks)
{
    CFakePlayView view;
    // The lambda returns 1000 on every call, so a time taken from it is the same in each run.
    CLocalPlay play(view, {}, nullptr, [] { return std::time_t{1000}; });
    view.play = &play;
    play.Game().Snake(1).playerInfo.name = "Eva";
    play.Game().m_settings.nNumberOfUsers = 2;
    // The tests' timer values derive from this interval: 100 ms at speed 1, 100 / 2 = 50 at speed
    // 2 and 100 / 4 = 25 at speed 4.
    play.Game().m_settings.nSnakeSpeed = 100;
    play.StartStop();
    // Stops early if the game ends by itself before the asked number of ticks.
    for (int tick = 0; tick < ticks && play.Game().m_bRunning; ++tick)
        play.Tick();
    play.StartStop();
    // The view must have been handed the finished game by now; at() throws if it kept none.
    return view.kept.at(0);
}

// Each test begins with a started replay of three ticks that owns a local play waiting behind it.
// The recording is made on a view of its own, so m_view.kept starts empty.
class ReplayPlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto waiting = std::make_unique<CLocalPlay>(m_view, SnakeServices{}, nullptr);
        // Taken before the move below, which leaves the unique_ptr null.
        m_pWaiting = waiting.get();
        m_pReplay = std::make_unique<CReplayPlay>(m_view, RecordedGame(3), SnakeServices{},
                                                  std::move(waiting));
        m_view.play = m_pReplay.get();
        m_pReplay->Start();
    }

    // Declared before the replay, so it is destroyed after it and outlives the play built on it.
    CFakePlayView m_view;
    // Not owned: it serves only to recognise the play that TakeWaiting returns.
    IPlay* m_pWaiting = nullptr;
    std::unique_ptr<CReplayPlay> m_pReplay;
};

TEST_F(ReplayPlayTest, TheSpeedKeysAndThePauseSetTheTimerAndTheLabel)
{
    ASSERT_EQ(m_view.tickMs, 100) << "the recorded game's interval";
    // The rows run in order on one replay, each from the state the last one left: the refused 3
    // keeps the 25 ms of speed 4, and the 1 pressed during the pause shows only on resuming, as
    // 100 ms.
    const struct {
        const char* what;
        int ch;  // a character, or 0 for F5
        bool taken;
        int tickMs;  // 0: stopped
        std::string label;
    } steps[] = {
        {"speed 2", '2', true, 50, res::FormatString(res::IDS_REPLAY_RUNNING, 2)},
        {"speed 4", '4', true, 25, res::FormatString(res::IDS_REPLAY_RUNNING, 4)},
        {"no speed 3", '3', false, 25, res::FormatString(res::IDS_REPLAY_RUNNING, 4)},
        {"paused", 0, true, 0, res::LoadString(res::IDS_REPLAY_PAUSED)},
        {"speed 1 while paused", '1', true, 0, res::LoadString(res::IDS_REPLAY_PAUSED)},
        {"resumed at speed 1", 0, true, 100, res::FormatString(res::IDS_REPLAY_RUNNING, 1)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Leaves only this step's redraws to compare, so a second redraw would fail too.
        m_view.links.clear();
        if (step.ch != 0) {
            EXPECT_EQ(m_pReplay->Key(0, step.ch), step.taken);
        } else {
            ASSERT_TRUE(m_pReplay->CanPause());
            m_pReplay->Pause();
        }
        EXPECT_EQ(m_view.tickMs, step.tickMs);
        EXPECT_EQ(m_pReplay->Label(), step.label);
        if (step.taken) {
            EXPECT_EQ(m_view.links, std::vector<std::string>{step.label}) << "the field is redrawn";
        }
    }
    EXPECT_EQ(m_pReplay->TickTimerMs(60), 60) << "the game's own interval at speed 1";
}

TEST_F(ReplayPlayTest, ItEndsAtItsLastTickAndF2GivesTheWaitingPlayBack)
{
    m_pReplay->Steer(1, DirDown);  // nobody steers a replay
    // As many ticks as SetUp recorded.
    for (int tick = 0; tick < 3; ++tick)
        m_pReplay->Tick();
    EXPECT_TRUE(m_pReplay->IsDone());
    EXPECT_EQ(m_view.tickMs, 0) << "no ticks beyond the recording";
    EXPECT_EQ(m_pReplay->Label(), res::LoadString(res::IDS_REPLAY_END));
    m_pReplay->Pause();
    EXPECT_FALSE(m_pReplay->IsPaused()) << "an ended replay does not pause";
    EXPECT_FALSE(m_pReplay->HasEnded()) << "it stays on the screen until F2";
    EXPECT_TRUE(m_view.kept.empty()) << "a replay is no game of its own";

    m_pReplay->StartStop();
    EXPECT_TRUE(m_pReplay->HasEnded());
    EXPECT_EQ(m_pReplay->TakeWaiting().get(), m_pWaiting);
}

TEST_F(ReplayPlayTest, ThePlayersAreNumberedAndTheComputerNamed)
{
    m_pReplay->PreparePicture();
    // The recording was made under the name "Eva", yet the picture shows the numbered label.
    EXPECT_EQ(m_pReplay->Game().Snake(1).playerInfo.name, res::FormatString(res::IDS_PLAYER_N, 1));
    EXPECT_EQ(m_pReplay->Game().Snake(2).playerInfo.name, res::LoadString(res::IDS_COMPUTER));
    EXPECT_EQ(m_pReplay->Link(), LinkAction::None);
    EXPECT_FALSE(m_pReplay->AllowsSettings());
}

}  // namespace
