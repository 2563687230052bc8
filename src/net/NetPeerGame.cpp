#include "NetPeerGame.h"

#include <algorithm>
#include <utility>

CNetPeerGame::CNetPeerGame(IGameView& display, SnakeServices services)
    : m_display(display), m_prediction(display, std::move(services))
{}

std::vector<NetEvent> CNetPeerGame::TakeEvents() { return std::exchange(m_events, {}); }

void CNetPeerGame::AddEvent(NetEventKind kind, int machine, std::string text, std::uint32_t tick)
{
    m_events.push_back({kind, machine, std::move(text), tick});
}

std::vector<int> CNetPeerGame::LocalSlots() const
{
    std::vector<std::pair<int, int>> owned;  // (person, slot)
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
        const NetSlot& s = m_lobby.slots[static_cast<std::size_t>(slot - 1)];
        if (s.nKind == NET_SLOT_PERSON && s.nMachine == m_nMachine)
            owned.emplace_back(s.nLocalPerson, slot);
    }
    std::sort(owned.begin(), owned.end());
    std::vector<int> slots;
    slots.reserve(owned.size());
    for (const auto& entry : owned)
        slots.push_back(entry.second);
    return slots;
}

void CNetPeerGame::LocalTurn(int slot, int direction)
{
    if (!m_bInGame || m_bSpectator || direction < DirLeft || direction > DirDown)
        return;
    const std::vector<int> mine = LocalSlots();
    if (std::find(mine.begin(), mine.end(), slot) == mine.end())
        return;
    m_pending.push_back({static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(direction)});
}

void CNetPeerGame::BeginGame(const NetMessage& start)
{
    m_nGame = start.nGame;
    m_lockstep.Begin(start);
    m_prediction.Begin(start, LocalSlots());
    m_bInGame = true;
    m_bRedraw = false;
    m_pending.clear();
    m_sent.clear();
    m_nSentFrom = 0;
    m_droppedMachines.clear();
    m_nNextSend = 0;
    // The first frames go out at the first Advance: a turn given as the
    // game appears still makes the first tick.
    AddEvent(NetEventKind::GameStarted, -1, "the game started");
}

void CNetPeerGame::EndGame(NetEventKind kind, const std::string& text, std::uint32_t tick)
{
    if (!m_bInGame)
        return;
    m_lockstep.Stop();
    m_prediction.Stop();
    m_bInGame = false;
    AddEvent(kind, -1, text, tick);
}

void CNetPeerGame::SendAhead()
{
    if (!m_bInGame || m_bSpectator)
        return;
    // Frames up to the tick about to be shown plus the delay, less one.
    const std::uint32_t through =
        m_prediction.NextTick() + static_cast<std::uint32_t>(m_lockstep.Delay());
    while (m_nNextSend < through) {
        const std::size_t count = std::min(m_pending.size(), kMaxNetTurnsPerInput);
        std::vector<NetTurn> turns(m_pending.begin(),
                                   m_pending.begin() + static_cast<std::ptrdiff_t>(count));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(count));
        m_sent.push_back(turns);
        SubmitFrame(m_nNextSend++, std::move(turns));
    }
}

int CNetPeerGame::Advance(int maxTicks)
{
    if (!m_bInGame)
        return 0;
    Agree();
    // The timer's ticks, each with this machine's turns for it, as far
    // ahead of the agreed game as the prediction goes. A tick's frame goes
    // out as the tick is shown, with every turn given until then.
    int run = 0;
    // A game shown as over, waiting for the agreed one to say whether it
    // is, sends no frame: a turn given meanwhile is for the next tick shown.
    while (run < maxTicks && m_bInGame && !IsStalled() && m_prediction.IsRunning()) {
        SendAhead();
        const std::uint32_t tick = m_prediction.NextTick();
        for (; !m_sent.empty() && m_nSentFrom < tick; ++m_nSentFrom)
            m_sent.pop_front();
        const bool bOwn = !m_sent.empty() && m_nSentFrom == tick;
        if (!m_prediction.Run(m_lockstep, bOwn ? m_sent.front() : std::vector<NetTurn>{}))
            break;
        if (bOwn) {
            m_sent.pop_front();
            ++m_nSentFrom;
        }
        ++run;
    }
    return run;
}

void CNetPeerGame::Agree()
{
    while (m_bInGame && m_lockstep.Run(static_cast<int>(kMaxNetFramesPerMessage)) > 0)
        CheckAfterRun();
    // A stop frame ends the game without a tick.
    CheckAfterRun();
    m_bRedraw = m_prediction.Follow(m_lockstep) || m_bRedraw;
}

bool CNetPeerGame::IsStalled() const
{
    const std::uint32_t ahead = m_bSpectator ? 0 : kMostPredictedTicks;
    return m_bInGame && m_prediction.NextTick() >= m_lockstep.NextTick() + ahead;
}

void CNetPeerGame::CheckAfterRun()
{
    for (const auto& [tick, hash] : m_lockstep.TakeNewHashes())
        SubmitHash(tick, hash);
    if (m_lockstep.TakeLateMismatch()) {
        const std::uint32_t tick = m_lockstep.NextTick() / kNetHashEvery * kNetHashEvery;
        ReportDesync(tick);
        EndGame(NetEventKind::Desync, "the machines' games differ", tick);
        return;
    }
    if (m_bInGame && !m_lockstep.IsRunning()) {
        m_bInGame = false;
        AddEvent(NetEventKind::GameEnded, -1, "the game is over");
    }
}
