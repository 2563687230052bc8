// The window's own play against a fake view: what F2, F5, the focus and the
// countdown make of its states, the record notice after a game over, and
// the finished game it keeps.
#include "FakePlayView.h"
#include "LocalPlay.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The inputs a table row can list; RunStep turns each into the matching call on the play.
enum class Step { F2, F5, FocusLost, FocusGained, CountdownFires };

// A key, the focus or the countdown's timer, as the window hands it over.
void RunStep(CLocalPlay& play, Step step)
{
    switch (step) {
    case Step::F2: play.StartStop(); break;
    // CanPause is asked first, as the key is the caller's to filter: when idle or during the
    // countdown, F5 never reaches Pause.
    case Step::F5:
        if (play.CanPause())
            play.Pause();
        break;
    case Step::FocusLost: play.FocusLost(); break;
    case Step::FocusGained: play.FocusGained(); break;
    // The fake view's timers do not fire, so one step stands for one expiry.
    case Step::CountdownFires: play.TimerFired(PlayTimer::Countdown); break;
    }
}

// Starts with no bests and accepts every score as a new one, so any offer leads to a record
// notice. The offers are kept as "name: score" for the test to count.
class CBeatenBests : public IBestsStore {
public:
    CPersonalBests Load() override { return {}; }
    bool Offer(const BestKey& key, int score) override
    {
        offers.push_back(key.strName + ": " + std::to_string(score));
        return true;
    }
    std::vector<std::string> offers;
};

class LocalPlayTest : public testing::Test {
protected:
    // The view learns of the play before NewGame, so the first state event already sets the status
    // on both sides. Two users with one person make player 2 a computer.
    LocalPlayTest()
    {
        m_view.play = &m_play;
        m_play.Game().Snake(1).playerInfo.name = "Eva";
        m_play.Game().m_settings.nNumberOfUsers = 2;
        m_play.NewGame();
    }

    // Ticks until the game is over, player 1 driving into the wall.
    void PlayUntilOver()
    {
        // StartStop toggles, so this must be called with no game running; otherwise it would stop
        // that game. A finished game is fine, and a new one starts.
        m_play.StartStop();
        m_play.Steer(1, DirUp);
        // The limit of 1000 ticks ends the loop even if the snake never dies. The assertion then
        // leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (int tick = 0; tick < 1000 && m_play.Game().m_bRunning; ++tick)
            m_play.Tick();
        ASSERT_FALSE(m_play.Game().m_bRunning);
    }

    // The view and the bests are declared before the play that is given them, so they are built
    // earlier and outlive it. The clock is fixed at 1000.
    CFakePlayView m_view;
    CBeatenBests m_bests;
    CLocalPlay m_play{m_view, {}, &m_bests, [] { return std::time_t{1000}; }};
};

// Each row runs its steps on a fresh play and view, so rows do not affect one another and can be
// added in any order.
TEST_F(LocalPlayTest, StartStopPauseAndFocusLeaveTheGameInTheirStates)
{
    const std::string start = res::LoadString(res::IDS_START_HINT);
    const std::string paused = res::LoadString(res::IDS_PAUSED);
    const struct {
        const char* what;
        bool countdown;  // the option
        std::vector<Step> steps;
        bool running;
        bool paused;
        bool ticking;  // the tick timer runs
        int countdownShown;
        std::string status;
    } cases[] = {
        {"idle", false, {}, false, false, false, 0, start},
        {"F5 while idle does nothing", false, {Step::F5}, false, false, false, 0, start},
        {"F2 starts", false, {Step::F2}, true, false, true, 0, ""},
        {"F2 again stops", false, {Step::F2, Step::F2}, false, false, false, 0, start},
        {"F5 pauses", false, {Step::F2, Step::F5}, true, true, false, 0, paused},
        {"F5 again resumes", false, {Step::F2, Step::F5, Step::F5}, true, false, true, 0, ""},
        {"losing the focus pauses",
         false,
         {Step::F2, Step::FocusLost},
         true,
         true,
         false,
         0,
         paused},
        {"the focus back leaves the pause on",
         false,
         {Step::F2, Step::FocusLost, Step::FocusGained},
         true,
         true,
         false,
         0,
         paused},
        {"the focus back runs a running game's ticks",
         false,
         {Step::F2, Step::FocusGained},
         true,
         false,
         true,
         0,
         ""},
        {"the countdown holds the first tick back", true, {Step::F2}, true, false, false, 3, ""},
        {"F5 waits for the countdown", true, {Step::F2, Step::F5}, true, false, false, 3, ""},
        {"the countdown steps", true, {Step::F2, Step::CountdownFires}, true, false, false, 2, ""},
        {"the countdown's end starts the ticks",
         true,
         {Step::F2, Step::CountdownFires, Step::CountdownFires, Step::CountdownFires},
         true,
         false,
         true,
         0,
         ""},
        {"F2 during the countdown stops it",
         true,
         {Step::F2, Step::CountdownFires, Step::F2},
         false,
         false,
         false,
         0,
         start},
        {"losing the focus holds the countdown",
         true,
         {Step::F2, Step::FocusLost},
         true,
         false,
         false,
         3,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFakePlayView view;
        CLocalPlay play(view, {}, nullptr, [] { return std::time_t{1000}; });
        view.play = &play;
        play.Game().Snake(1).playerInfo.name = "Eva";
        GameOptions options;
        // The options are in place before the steps run, since the start in F2 decides between
        // countdown and ticks.
        options.bCountdown = c.countdown;
        play.SetOptions(options);
        play.NewGame();
        for (const Step step : c.steps) {
            RunStep(play, step);
        }
        EXPECT_EQ(play.Game().m_bRunning, c.running);
        // A pause counts only while a game runs, so idle rows expect false whatever IsPaused says.
        EXPECT_EQ(play.IsPaused() && play.Game().m_bRunning, c.paused);
        EXPECT_EQ(view.IsTickTimerRunning(), c.ticking);
        // A stopped timer reads 0, so the interval is compared only where ticks are expected.
        if (c.ticking) {
            EXPECT_EQ(view.tickMs, play.Game().m_nCurInterval);
        }
        // F2 shows 3 and each expiry takes one off: one leaves 2, three leave 0 and the ticks
        // begin.
        EXPECT_EQ(play.Countdown(), c.countdownShown);
        EXPECT_EQ(view.countdown, c.countdownShown) << "the picture shows the number";
        // The timer runs as long as a number shows, except after the focus is lost: there the 3
        // stays on the picture while its timer is stopped.
        EXPECT_EQ(view.IsTimerRunning(PlayTimer::Countdown),
                  c.countdownShown > 0 && c.steps.back() != Step::FocusLost);
        EXPECT_EQ(play.StatusText(), c.status);
    }
}

// The tick timer is not started and stopped again at a start with the
// countdown: it starts once, at the countdown's end.
TEST_F(LocalPlayTest, TheTickTimerStartsOnceTheCountdownEnds)
{
    GameOptions options;
    options.bCountdown = true;
    m_play.SetOptions(options);
    m_play.StartStop();
    // tickMs alone would not do here, as a timer started and stopped again also reads 0.
    EXPECT_EQ(m_view.tickStarts, 0);
    // The expiries take the number from 3 to 0, and the last one starts the ticks.
    for (int step = 0; step < 3; ++step)
        m_play.TimerFired(PlayTimer::Countdown);
    EXPECT_EQ(m_view.tickStarts, 1);
    EXPECT_EQ(m_view.tickMs, m_play.Game().m_nCurInterval);
}

TEST_F(LocalPlayTest, APlayerWithoutANicknameIsAskedBeforeTheStart)
{
    m_play.Game().Snake(1).playerInfo.name.clear();
    m_play.StartStop();
    // Only the person is asked; player 2 is a computer.
    EXPECT_EQ(m_view.asked, std::vector<int>{1});
    // The fake view records the question and answers nothing, so the name is still empty when the
    // game starts.
    EXPECT_TRUE(m_play.Game().m_bRunning) << "whatever the answer";
}

TEST_F(LocalPlayTest, TheSpaceKeyPausesOnlyWhenTheOptionsSaySo)
{
    constexpr int kSpace = 32;
    // False means the key was not used and is left to others.
    EXPECT_FALSE(m_play.Key(kSpace, 0)) << "no game, no pause";
    m_play.StartStop();
    EXPECT_TRUE(m_play.Key(kSpace, 0));
    EXPECT_TRUE(m_play.IsPaused());
    EXPECT_FALSE(m_play.Key('1', 0)) << "other keys go on";
    GameOptions options;
    options.bPauseKeys = false;
    m_play.SetOptions(options);
    // With the option off the key is refused in both directions: the pause set above is not lifted
    // either.
    EXPECT_FALSE(m_play.Key(kSpace, 0));
    EXPECT_TRUE(m_play.IsPaused());
}

// A game over that beat a best tells it after the game-over text, once the
// record timer fires, and only while that text stands.
TEST_F(LocalPlayTest, ABeatenBestIsToldWhileTheGameOverTextStands)
{
    ASSERT_NO_FATAL_FAILURE(PlayUntilOver());
    // Two snakes played, yet the computer's score is not offered.
    ASSERT_EQ(m_bests.offers.size(), 1u) << "the person's score only";
    EXPECT_TRUE(m_view.IsTimerRunning(PlayTimer::Record));
    const std::string over = m_play.StatusText();
    EXPECT_EQ(over, res::FormatString(res::IDS_GAME_OVER, 1));
    // Fired by hand while the game-over text is still the status, so the notice replaces it.
    m_play.TimerFired(PlayTimer::Record);
    EXPECT_EQ(m_play.StatusText(), res::LoadString(res::IDS_NEW_RECORD));

    ASSERT_NO_FATAL_FAILURE(PlayUntilOver());
    // The view passes this text on to the play, which then sees that the game-over text is gone
    // and holds the notice back.
    m_view.ShowStatus("something else");
    m_play.TimerFired(PlayTimer::Record);
    EXPECT_EQ(m_play.StatusText(), "something else");
}

// A finished game is kept once, with the names the strip showed and the
// schemes of the key map; the score's replay is the same game.
TEST_F(LocalPlayTest, AFinishedGameIsKeptOnceWithItsNames)
{
    // Started and stopped with no tick between.
    m_play.StartStop();
    m_play.StartStop();
    EXPECT_TRUE(m_view.kept.empty()) << "a game of no ticks is not kept";
    EXPECT_TRUE(m_play.ScoreReplay().empty());

    ASSERT_NO_FATAL_FAILURE(PlayUntilOver());
    ASSERT_EQ(m_view.kept.size(), 1u);
    // One name for each of the two players in the game, not for all the places on the board.
    EXPECT_EQ(m_view.keptNames.front(),
              (std::vector<std::string>{"Eva", res::LoadString(res::IDS_COMPUTER)}));
    EXPECT_EQ(m_view.kept.front().nTicks, m_play.Session().TickCount());
    EXPECT_FALSE(m_play.ScoreReplay().empty());
}

// Computers on the board are named when the picture is prepared, not before.
TEST_F(LocalPlayTest, ComputersAreNamedForThePicture)
{
    m_play.Game().Snake(2).playerInfo.name = "Petr";
    m_play.Game().Snake(3).playerInfo.name = "Jana";
    EXPECT_EQ(m_play.Game().Snake(2).playerInfo.name, "Petr");
    // Player 2 is a computer in this two-player game and loses the name set above; player 3 lies
    // beyond the number of users and keeps it.
    m_play.PreparePicture();
    EXPECT_EQ(m_play.Game().Snake(1).playerInfo.name, "Eva");
    EXPECT_EQ(m_play.Game().Snake(2).playerInfo.name, res::LoadString(res::IDS_COMPUTER));
    EXPECT_EQ(m_play.Game().Snake(3).playerInfo.name, "Jana") << "not in the game";
}

}  // namespace
