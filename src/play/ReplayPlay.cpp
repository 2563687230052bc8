/*
 * Steps a recorded game through m_player and hands the session's events to the view after each
 * step. The view's tick timer drives Tick, and TickTimerMs remembers the interval the game asked
 * for, so that Pause and SetSpeed can restart the timer from it. The last step or a failed one
 * stops the timer, but the play stays until StartStop marks it ended.
 */
#include "ReplayPlay.h"

#include "PlayTexts.h"
#include "StringTable.h"

#include <algorithm>
#include <cstdio>
#include <utility>

CReplayPlay::CReplayPlay(IPlayView& view, Replay replay, SnakeServices services,
                         std::unique_ptr<IPlay> waiting)
    : m_view(view), m_player(std::move(replay), services), m_pWaiting(std::move(waiting))
{}

void CReplayPlay::Start()
{
    CGamePlay& game = Game();
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.name = res::FormatString(res::IDS_PLAYER_N, player);
    m_player.Start();
    m_view.Show(m_player.Session().TakeEvents());
}

void CReplayPlay::Tick()
{
    if (m_bEnded)
        return;
    std::string error;
    const bool ok = m_player.Step(error);
    // Taken before the result is looked at, so events left by a failed step are shown too.
    m_view.Show(m_player.Session().TakeEvents());
    if (!ok)
        std::fprintf(stderr, "glidex: the replay stops: %s\n", error.c_str());
    if (!ok || m_player.IsDone()) {
        m_view.StopTickTimer();
        m_view.ShowLink(std::string(), false);
    }
}

int CReplayPlay::TickTimerMs(int gameMs)
{
    // A replay's ticks come as fast as its speed asks.
    m_nInterval = gameMs;
    // An interval of 50 at speed 4 gives 12. The floor of 1 matters because 0 means that the timer
    // stays off.
    return m_bPaused ? 0 : std::max(1, gameMs / m_nSpeed);
}

void CReplayPlay::Pause()
{
    if (m_player.IsDone())
        return;
    // Flipped before the timer restarts, since TickTimerMs returns 0 while m_bPaused is set.
    m_bPaused = !m_bPaused;
    if (m_bPaused)
        m_view.StopTickTimer();
    else
        m_view.StartTickTimer(TickTimerMs(m_nInterval));
    m_view.ShowLink(std::string(), false);
}

void CReplayPlay::SetSpeed(int speed)
{
    m_nSpeed = speed;
    // While paused only the speed is kept; Pause applies it on resuming.
    if (m_view.IsTickTimerRunning())
        m_view.StartTickTimer(TickTimerMs(m_nInterval));
    m_view.ShowLink(std::string(), false);
}

bool CReplayPlay::Key(int, int ch)
{
    if (ch == '1' || ch == '2' || ch == '4') {
        SetSpeed(ch - '0');
        return true;
    }
    return false;
}

std::string CReplayPlay::Label() const
{
    if (m_player.IsDone())
        return res::LoadString(res::IDS_REPLAY_END);
    if (m_bPaused)
        return res::LoadString(res::IDS_REPLAY_PAUSED);
    return res::FormatString(res::IDS_REPLAY_RUNNING, m_nSpeed);
}

void CReplayPlay::PreparePicture() { NameComputerPlayers(Game()); }
