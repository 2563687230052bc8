#include "LocalPlay.h"

#include "PlayTexts.h"
#include "QueryText.h"
#include "StringTable.h"

#include <algorithm>
#include <utility>

namespace {

// How long the game-over text stands before the record is told.
constexpr int kRecordDelayMs = 2500;
constexpr int kCountdownStepMs = 1000;
// The pause keys as the window hands them over, in VK codes.
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyP = 'P';

}  // namespace

CLocalPlay::CLocalPlay(IPlayView& view, SnakeServices services, IBestsStore* bests,
                       std::function<std::time_t()> clock)
    : m_view(view), m_session(std::move(clock), services), m_pBests(bests)
{
    m_strStatus = res::LoadString(res::IDS_START_HINT);
}

void CLocalPlay::ShowEvents()
{
    if (!m_session.Events().empty())
        m_view.Show(m_session.TakeEvents());
}

void CLocalPlay::ClearLink()
{
    Game().m_eLink = LinkAction::None;
    m_view.ShowLink(std::string(), false);
}

void CLocalPlay::StartStop()
{
    ClearLink();
    if (Game().m_bRunning)
        Stop();
    else
        Start();
}

void CLocalPlay::Stop()
{
    m_session.Apply({GameInput::Kind::Stop});
    ShowEvents();
    m_view.StopTimer(PlayTimer::Countdown);
    m_nCountdown = 0;
    m_view.ShowCountdown(0);
    m_turns.Clear();
    KeepFinishedGame();
    m_view.ShowStatus(res::LoadString(res::IDS_START_HINT));
}

void CLocalPlay::Start()
{
    // Player 1 without a nickname is asked for one first; the game starts
    // whatever the answer.
    if (Game().Snake(1).playerInfo.name.empty())
        m_view.AskPlayerSettings(1);
    m_turns.SetEnabled(m_options.bTurnQueue);
    // A level's pause of the last game is over with it.
    m_view.EndHold();
    m_session.Apply({GameInput::Kind::Start});
    if (m_options.bCountdown) {
        // The tick timer waits for the countdown's end.
        GameEvents events = m_session.TakeEvents();
        std::erase_if(events,
                      [](const GameEvent& event) { return event.eKind == GameEvent::Kind::Timer; });
        m_view.Show(events);
        StartCountdown();
    } else {
        ShowEvents();
    }
    m_view.GameStarts();
    m_view.LayOut();
    m_view.RedrawAll();
    m_view.PaintNow();
    SetPaused(false);
    m_view.ShowGameCursor();
}

void CLocalPlay::SetPaused(bool paused)
{
    m_session.Apply({paused ? GameInput::Kind::Pause : GameInput::Kind::Resume});
    ShowEvents();
    m_view.ShowStatus(paused ? res::LoadString(res::IDS_PAUSED) : std::string());
}

void CLocalPlay::Pause()
{
    // The countdown is no game yet: it waits only for the focus.
    if (m_nCountdown > 0)
        return;
    ClearLink();
    if (IsPaused()) {
        SetPaused(false);
        m_view.ShowGameCursor();
    } else {
        SetPaused(true);
    }
}

bool CLocalPlay::Key(int nVirtKey, int)
{
    // Space, P and Esc pause like F5 when the options say so; otherwise
    // they go on as any other key.
    if (nVirtKey != kKeySpace && nVirtKey != kKeyP && nVirtKey != kKeyEscape)
        return false;
    if (!Game().m_bRunning || !m_options.bPauseKeys)
        return false;
    Pause();
    return true;
}

void CLocalPlay::Steer(int player, int direction)
{
    m_turns.Press(m_session, player, direction);
    ShowEvents();
}

void CLocalPlay::Tick()
{
    const bool wasRunning = Game().m_bRunning;
    m_session.Tick();
    m_turns.AfterTick(m_session);
    ShowEvents();
    if (wasRunning && !Game().m_bRunning) {
        m_turns.Clear();
        KeepFinishedGame();
        OfferPersonalBests();
    }
}

void CLocalPlay::StartCountdown()
{
    // The game is set up and waits; the first tick comes after "1".
    m_view.StopTickTimer();
    m_nCountdown = 3;
    m_view.StartTimer(PlayTimer::Countdown, kCountdownStepMs, false);
    m_view.ShowCountdown(m_nCountdown);
}

void CLocalPlay::CountdownStep()
{
    if (m_nCountdown <= 0 || !Game().m_bRunning) {
        m_view.StopTimer(PlayTimer::Countdown);
        m_nCountdown = 0;
        m_view.ShowCountdown(0);
        return;
    }
    --m_nCountdown;
    m_view.ShowCountdown(m_nCountdown);
    if (m_nCountdown == 0) {
        m_view.StopTimer(PlayTimer::Countdown);
        m_view.StartTickTimer(Game().m_nCurInterval);
    }
}

void CLocalPlay::TimerFired(PlayTimer timer)
{
    switch (timer) {
    case PlayTimer::Countdown: CountdownStep(); break;
    case PlayTimer::Record:
        // Told only while the game-over text still stands.
        if (!Game().m_bRunning && m_strStatus == m_strGameOverStatus)
            m_view.ShowStatus(res::LoadString(res::IDS_NEW_RECORD));
        break;
    case PlayTimer::Service: break;
    }
}

void CLocalPlay::FocusGained()
{
    if (m_nCountdown > 0) {
        if (!m_view.IsTimerRunning(PlayTimer::Countdown))
            m_view.StartTimer(PlayTimer::Countdown, kCountdownStepMs, false);
        return;
    }
    if (Game().m_bRunning && !IsPaused())
        m_view.StartTickTimer(Game().m_nCurInterval);
}

void CLocalPlay::FocusLost()
{
    if (m_nCountdown > 0) {
        // The countdown waits for the player to come back.
        m_view.StopTimer(PlayTimer::Countdown);
        return;
    }
    if (Game().m_bRunning) {
        SetPaused(true);
        m_view.StopTickTimer();
    }
}

void CLocalPlay::PreparePicture()
{
    // From the first full picture on, whatever its profile held.
    NameComputerPlayers(Game());
}

Replay CLocalPlay::FinishedGame()
{
    Replay replay = RecordReplay(m_session, m_view.Schemes());
    // Each person's name as the score's submission sends it, so that the
    // table can tell the replay is of the entry's player.
    for (std::string& name : replay.names)
        name = WithoutQueryBreakers(std::move(name));
    return replay;
}

std::string CLocalPlay::FinishedGameReplay()
{
    if (m_session.TickCount() == 0)
        return {};
    // The table takes the shortest form only.
    return WriteReplay(ShortestReplay(FinishedGame()));
}

void CLocalPlay::KeepFinishedGame()
{
    if (m_session.TickCount() == 0)
        return;
    m_view.KeepReplay(FinishedGame(), KeptNames(Game()));
}

void CLocalPlay::OfferPersonalBests()
{
    if (m_pBests == nullptr)
        return;
    const GameSettings& settings = Game().m_settings;
    bool beaten = false;
    for (int player = 1; player <= std::min(settings.nNumberOfUsers, kMaxPlayers); ++player) {
        const CPlayerInfo& info = Game().Snake(player).playerInfo;
        if (info.playerType != PersonPlayer)
            continue;
        if (m_pBests->Offer({info.name, settings.nPlaygroundSize, settings.nNumberOfUsers},
                            info.score))
            beaten = true;
    }
    if (!beaten)
        return;
    m_strGameOverStatus = m_strStatus;
    m_view.StartTimer(PlayTimer::Record, kRecordDelayMs, true);
}
