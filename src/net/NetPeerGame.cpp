#include "NetPeerGame.h"

#include <algorithm>
#include <utility>

CNetPeerGame::CNetPeerGame(IGameHost& display, SnakeServices services)
    : m_display(display), m_lockstep(display, std::move(services))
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
    m_bInGame = true;
    m_pending.clear();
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
    m_bInGame = false;
    AddEvent(kind, -1, text, tick);
}

void CNetPeerGame::SendAhead()
{
    if (!m_bInGame || m_bSpectator)
        return;
    // Frames up to the tick about to run plus the delay, less one: the
    // tick about to run has its frame out already.
    const std::uint32_t through =
        m_lockstep.NextTick() + static_cast<std::uint32_t>(m_lockstep.Delay());
    while (m_nNextSend < through) {
        const std::size_t count = std::min(m_pending.size(), kMaxNetTurnsPerInput);
        std::vector<NetTurn> turns(m_pending.begin(),
                                   m_pending.begin() + static_cast<std::ptrdiff_t>(count));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(count));
        SubmitFrame(m_nNextSend++, std::move(turns));
    }
}

int CNetPeerGame::Advance(int maxTicks)
{
    if (!m_bInGame)
        return 0;
    // The timer's tick, then those this machine is behind by: running
    // every tick in would let a machine alone run away from the clock.
    int run = 0;
    while (run < maxTicks && m_bInGame && (run == 0 || TicksBehind() > 0)) {
        SendAhead();
        if (m_lockstep.Run(1) == 0)
            break;
        ++run;
        CheckAfterRun();
    }
    // A stop frame ends the game without a tick.
    CheckAfterRun();
    SendAhead();
    return run;
}

int CNetPeerGame::TicksBehind() const
{
    if (!m_bInGame)
        return 0;
    const auto waiting = static_cast<int>(m_lockstep.FramesIn() - m_lockstep.NextTick());
    return std::max(0, waiting - m_lockstep.Delay() - 1);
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
