/*
 * Drives a hosted game from repeated calls to Service: network events come in, timed work is done,
 * turns are merged and gone machines are pruned. The host's turns arrive through SubmitFrame and
 * the others' through the receive handlers; both lead to Merge, which broadcasts the new frames
 * and feeds the same frames to the local lockstep. m_seats holds the machines and m_lobby the last
 * view built from them, so a change shows only after RebuildLobby and reaches the others only
 * after SendLobby. Open has to succeed first, since Service and Start do nothing without an open
 * transport.
 */
#include "NetHostGame.h"

#include "EnetLink.h"
#include "FreshRandomState.h"
#include "HostMessages.h"
#include "OutsideText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kPingEveryMs = 250;
constexpr std::uint32_t kLobbyEveryMs = 1000;

}  // namespace

// The base reads options.services before m_options takes the options by move, because bases are
// initialised first. m_options is declared ahead of m_seats, so it is ready when m_seats is built
// from it.
CNetHostGame::CNetHostGame(NetHostOptions options, IGameView& display)
    : CNetPeerGame(display, options.services),
      m_options(std::move(options)),
      m_transport(*this),
      m_seats(m_options)
{
    // Id 0 is the host's own; SlotLink relies on it to tell local slots from remote ones.
    m_nMachine = 0;
    m_options.nLocalPersons = std::clamp(m_options.nLocalPersons, 1, kMaxPlayers);
    m_options.strName = ShownText(m_options.strName, kMaxNetNameBytes);
    RebuildLobby();
}

CNetHostGame::~CNetHostGame() = default;

bool CNetHostGame::Open(std::string& error)
{
    if (!m_transport.Listen(m_options.strListenAddress, m_options.nPort, MaxHostPeers(), error))
        return false;
    m_transport.Intercept();
    return true;
}

int CNetHostGame::Port() const
{
    // The port in use wins over the configured one, which stands in while BoundPort gives a
    // negative number.
    const int bound = m_transport.BoundPort();
    return bound < 0 ? m_options.nPort : bound;
}

NetMessage CNetHostGame::DiscoveryAnswer() const
{
    NetMessage answer;
    answer.eType = NetMsg::Answer;
    answer.strName = m_options.strName;
    // Capped before it is narrowed to a byte; the parser rejects an answer that counts more than
    // kMaxNetMachines.
    answer.nMachines =
        static_cast<std::uint8_t>(std::min(m_lobby.machines.size(), kMaxNetMachines));
    answer.bPassword = !m_options.strPassword.empty();
    answer.bRunning = m_bInGame;
    answer.nPort = static_cast<std::uint16_t>(Port());
    return answer;
}

void CNetHostGame::Service(int timeoutMs)
{
    if (!m_transport.IsOpen())
        return;
    // Events go first, so turns just received can be merged in the same call. Merge runs even when
    // none came, as it also depends on the time. Prune erases list entries and so comes after the
    // steps that loop over them.
    m_transport.Service(timeoutMs);
    m_admission.SweepHalfOpen(m_transport, NetNowMs());
    Periodic();
    Merge();
    Prune();
}

void CNetHostGame::CompareHashes()
{
    if (const std::optional<std::uint32_t> tick = m_merger.CompareHashes(m_lockstep.TickHashes()))
        Desync(*tick);
}

void CNetHostGame::Desync(std::uint32_t tick)
{
    if (!m_bInGame)
        return;
    Broadcast(GameMessage(NetMsg::Desync, m_nGame, tick));
    EndGame(NetEventKind::Desync, "the machines' games differ after tick " + std::to_string(tick),
            tick);
    // Must follow EndGame: while m_bInGame is still set, NoteGameOver returns without stopping the
    // merge.
    NoteGameOver();
}

void CNetHostGame::Refuse(HostMachine& machine, const std::string& why, std::uint32_t waitMs)
{
    CHostAdmission::Refuse(machine, why, waitMs, NetNowMs(), m_options.nDropAfterMs);
}

void CNetHostGame::Cut(HostMachine& machine, const std::string& why)
{
    // ENet raises no disconnect event for this call, so OnPeerGone will not run and Drop is called
    // from here. ENet may also reuse the peer for a later connection, hence the cleared pointer.
    if (machine.pPeer)
        enet_peer_disconnect_now(machine.pPeer, 0);
    machine.pPeer = nullptr;
    Drop(machine, "broke the protocol: " + why);
}

void CNetHostGame::Drop(HostMachine& machine, const std::string& why)
{
    machine.pPeer = nullptr;
    if (!machine.bWelcomed) {
        machine.bRefused = true;
        return;
    }
    const std::string text = machine.strName + " " + why;
    if (m_bInGame && machine.bPlaying && !IsDropped(machine)) {
        // From the next tick not merged yet on, the computer plays its
        // snakes: that tick's frame says so, and every machine gets this
        // before it.
        m_merger.Drop(machine.nId);
        // Merged() is the first tick not merged yet. If the next frame would be tick 42, the
        // message says 42.
        NetMessage dropped = GameMessage(NetMsg::Dropped, m_nGame, m_merger.Merged());
        dropped.nMachine = static_cast<std::uint8_t>(machine.nId);
        Broadcast(dropped);
        m_drops.push_back(dropped);
        m_droppedMachines.push_back(machine.nId);
        AddEvent(NetEventKind::MachineDropped, machine.nId, text, m_merger.Merged());
        // The merge may have been waiting for this machine alone, so it is tried again at once,
        // after the others were told of the drop.
        Merge();
    } else {
        AddEvent(NetEventKind::LobbyChanged, machine.nId, text);
    }
    RebuildLobby();
    SendLobby();
}

bool CNetHostGame::IsDropped(const HostMachine& machine) const
{
    // Start sets bPlaying for just the machines it hands to the merger, so the merger is asked
    // only about those.
    return machine.bPlaying && m_merger.IsDropped(machine.nId);
}

void CNetHostGame::Prune()
{
    // Machines gone, and not in the game as players, leave the list.
    CHostAdmission::Expire(m_seats.Machines(), NetNowMs(), m_options.nDropAfterMs);
    std::erase_if(m_seats.Machines(), [this](const HostMachine& machine) {
        return !machine.pPeer && !(m_bInGame && machine.bPlaying);
    });
}

void CNetHostGame::RebuildLobby()
{
    m_lobby = m_seats.Build(m_bInGame, m_lobby,
                            [this](const HostMachine& machine) { return IsDropped(machine); });
}

void CNetHostGame::SendLobby()
{
    Broadcast(CHostLobby::Message(m_lobby));
    // Any lobby sent, not only a timed one, restarts the wait that Periodic measures.
    m_nLastLobbySent = NetNowMs();
    m_seats.NoteSent(m_lobby);
}

void CNetHostGame::Send(HostMachine& machine, const NetMessage& message)
{
    if (machine.pPeer)
        SendNetMessage(machine.pPeer, message);
}

void CNetHostGame::Broadcast(const NetMessage& message)
{
    for (HostMachine& machine : m_seats.Machines())
        if (machine.bWelcomed && !machine.bRefused)
            Send(machine, message);
}

void CNetHostGame::CatchUp(HostMachine& spectator)
{
    SendCatchUp(m_start, m_lockstep, m_drops,
                [&](const NetMessage& message) { Send(spectator, message); });
}

bool CNetHostGame::Start()
{
    if (m_bInGame || m_bLeft || !m_transport.IsOpen())
        return false;
    Prune();
    RebuildLobby();
    // The number rises even when no start can be made. Late turns, hashes and desync reports are
    // told from the running game's by it.
    std::optional<NetMessage> made = StartMessage(m_lobby, m_options.settings, ++m_nGame);
    if (!made)
        return false;
    NetMessage& start = *made;
    // The random state goes on from game to game, as at one machine; each
    // hosting starts from a state of its own.
    if (CGameSession* session = m_lockstep.Session())
        start.nRandomState = session->Random().State();
    else
        start.nRandomState = FreshRandomState();
    start.nStartTime = static_cast<std::int64_t>(ReadClock());
    // Worked out while m_bInGame is still false, so it counts the connected machines that do not
    // spectate and uses the settings' speed.
    const int delay = WantedDelay();
    start.nDelay = static_cast<std::uint8_t>(delay);
    std::vector<CFrameMerger::Player> playing;
    for (HostMachine& machine : m_seats.Machines()) {
        // A machine still to say hello has no id yet (0, the host's): it
        // plays no part in the game.
        const std::uint8_t slots =
            machine.bWelcomed ? CHostLobby::SlotsOf(m_lobby, machine.nId) : std::uint8_t{0};
        // Written for every machine, also as false, which clears the mark left by the game before.
        machine.bPlaying = slots != 0;
        if (machine.bPlaying)
            playing.push_back({machine.nId, slots});
    }
    m_merger.Begin(playing, delay);
    m_drops.clear();
    m_start = start;
    // Sent before the game begins here, so no frame from the host's own play can reach a machine
    // ahead of the start.
    Broadcast(start);
    BeginGame(start);
    return true;
}

void CNetHostGame::SubmitFrame(std::uint32_t, std::vector<NetTurn> turns)
{
    m_merger.OwnFrame(std::move(turns), NetNowMs());
    Merge();
}

void CNetHostGame::Merge()
{
    // A message's worth at a time, each sent before the next is merged.
    for (;;) {
        // Read before merging, which moves it on. With first at 40, three frames are ticks 40 to
        // 42 and the next message begins at 43.
        const std::uint32_t first = m_merger.Merged();
        NetMessage message = GameMessage(NetMsg::Frames, m_nGame, first);
        message.frames =
            m_merger.Merge(NetNowMs(), static_cast<std::int64_t>(ReadClock()), Interval());
        // An empty message must not go out: the parser rejects a frame count of 0.
        if (message.frames.empty())
            return;
        Broadcast(message);
        m_lockstep.AddFrames(first, message.frames);
        if (message.frames.size() < kMaxNetFramesPerMessage)
            return;
    }
}

void CNetHostGame::SubmitHash(std::uint32_t tick, std::uint64_t hash)
{
    // The host's own hash is not handed to the merger; CompareHashes takes it from the lockstep's
    // TickHashes.
    NetMessage message = GameMessage(NetMsg::Hash, m_nGame, tick);
    message.nHash = hash;
    Broadcast(message);
    CompareHashes();
}

void CNetHostGame::ReportDesync(std::uint32_t tick) { Desync(tick); }

int CNetHostGame::Advance(int maxTicks)
{
    const int run = CNetPeerGame::Advance(maxTicks);
    NoteGameOver();
    return run;
}

void CNetHostGame::NoteGameOver()
{
    if (m_bInGame || !m_merger.IsMerging())
        return;
    // Every machine ends the game at the same tick by itself; the host
    // merges no more and the lobby is open again.
    m_merger.Stop();
    Prune();
    RebuildLobby();
    SendLobby();
}

int CNetHostGame::Interval() const
{
    if (const CGameSession* session = std::as_const(m_lockstep).Session())
        return session->Game().m_nCurInterval;
    return m_options.settings.nSnakeSpeed;
}

int CNetHostGame::WantedDelay() const
{
    // The machines whose turns the game waits for.
    std::vector<int> roundTrips;
    for (const HostMachine& machine : m_seats.Machines()) {
        const bool counts = m_bInGame ? machine.bPlaying && !IsDropped(machine)
                                      : machine.bWelcomed && machine.pPeer && !machine.bSpectator;
        if (counts)
            roundTrips.push_back(CHostLobby::RoundTrip(machine));
    }
    // A session can outlive its game, as Start relies on, so between games Interval() could give
    // the old game's speed instead of the settings'.
    return CFrameMerger::WantedDelay(roundTrips,
                                     m_bInGame ? Interval() : m_options.settings.nSnakeSpeed);
}

void CNetHostGame::Periodic()
{
    const std::uint32_t now = NetNowMs();
    // A machine whose turns are far behind the game (no turns at all, or a
    // link that keeps up but brings a frame now and then) is dropped.
    const auto behindMs = static_cast<std::uint32_t>(std::max(m_options.nDropBehindMs, 0));
    // Cut leaves the machine in the list, so the loop can go on; Prune erases it later.
    for (HostMachine& machine : m_seats.Machines())
        if (machine.bPlaying && m_merger.IsFarBehind(machine.nId, now, behindMs))
            Cut(machine, "fell too far behind the game");
    // Unsigned subtraction holds when the millisecond counter wraps: now 50 and last 4294967196
    // give 150, so no ping is due yet.
    if (now - m_nLastPeriodic < kPingEveryMs)
        return;
    m_nLastPeriodic = now;
    Broadcast(PingMessage(now));
    m_merger.FollowDelay(WantedDelay());
    if (!m_bInGame && now - m_nLastLobbySent >= kLobbyEveryMs) {
        RebuildLobby();
        if (m_seats.RoundTripsChanged(m_lobby)) {
            SendLobby();
            AddEvent(NetEventKind::LobbyChanged, -1, "round trips measured");
        }
    }
}

NetLink CNetHostGame::SlotLink(int slot) const
{
    if (slot < 1 || slot > kMaxPlayers)
        return NetLink::Dropped;
    const NetSlot& s = m_lobby.slots[static_cast<std::size_t>(slot - 1)];
    if (s.nKind == NET_SLOT_COMPUTER)
        return NetLink::Computer;
    if (s.nKind == NET_SLOT_EMPTY)
        return NetLink::Dropped;
    if (s.nMachine == 0)
        return NetLink::Local;
    const HostMachine* machine = m_seats.FindId(s.nMachine);
    if (!machine || IsDropped(*machine) || !machine->pPeer)
        return NetLink::Dropped;
    const bool bLate = machine->bPlaying && m_merger.IsLate(machine->nId);
    // A player owes turns when its next input is not past the tick to be merged: 42 against 42
    // owes, 43 against 42 does not. Owing counts as waiting only while the game stalls; being late
    // does so by itself.
    const bool bOwes = !machine->bPlaying || m_merger.NextInput(machine->nId) <= m_merger.Merged();
    if (bLate || (IsStalled() && bOwes))
        return NetLink::Waiting;
    return NetLink::Good;
}

void CNetHostGame::Leave()
{
    if (m_bLeft)
        return;
    // Set first, so that from here on connects are kept out and Start refuses.
    m_bLeft = true;
    if (m_merger.IsMerging()) {
        // A last frame that stops the game before its tick: every machine
        // stops at the same tick.
        NetMessage message = GameMessage(NetMsg::Frames, m_nGame, m_merger.Merged());
        message.frames.push_back(m_merger.StopFrame(static_cast<std::int64_t>(ReadClock())));
        Broadcast(message);
        m_lockstep.AddFrames(message.nTick, message.frames);
        // The ticks merged before it run here too: the host's replay is
        // the others'.
        while (m_lockstep.Run(1) == 1)
            CheckAfterRun();
        CheckAfterRun();
    }
    EndGame(NetEventKind::GameEnded, "this machine left the game");
    // Unlike the cut in Cut, this lets ENet deliver what is queued first, so the stop frame
    // arrives before the link closes. Flush then pushes it out without waiting for another
    // Service.
    for (HostMachine& machine : m_seats.Machines())
        if (machine.pPeer)
            enet_peer_disconnect_later(machine.pPeer, 0);
    m_transport.Flush();
}
