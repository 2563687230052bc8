/*
 * Plays the joined machine's side of the protocol over one ENet peer, the host. Open begins the
 * connection, OnPeerConnected says hello, and until a Welcome comes only that or a Refuse is
 * accepted. After that OnReceive feeds the lobby, the start and the frames to the state this class
 * shares with its base, while the Submit methods send this machine's inputs and hashes back.
 * m_bClosed marks the end: once it is set, nothing more is sent or read.
 */
#include "NetClientGame.h"

#include "EnetLink.h"
#include "OutsideText.h"

#include <algorithm>

// The base is built before the members, so options.services is read before options is moved into
// m_options.
CNetClientGame::CNetClientGame(NetJoinOptions options, IGameView& display)
    : CNetPeerGame(display, options.services), m_options(std::move(options)), m_transport(*this)
{
    // No number until the host's Welcome gives one.
    m_nMachine = -1;
    m_bSpectator = m_options.bSpectate;
    // A spectator has no persons whatever was asked; a player has at least one, so 0 becomes 1.
    m_options.nLocalPersons =
        m_bSpectator ? 0 : std::clamp(m_options.nLocalPersons, 1, kMaxPlayers);
}

CNetClientGame::~CNetClientGame() = default;

bool CNetClientGame::Open(std::string& error)
{
    if (!EnsureEnet()) {
        error = "the network library did not start";
        return false;
    }
    // Checked before the cast to 16 bits below, which would wrap: 65537 would become port 1.
    if (m_options.nPort <= 0 || m_options.nPort > 0xFFFF) {
        error = "the port is not 1..65535";
        return false;
    }
    // ENet speaks IPv4 only: an IPv6 address is told so, not looked up.
    if (m_options.strHost.find(':') != std::string::npos) {
        error = "IPv6 addresses cannot be joined yet; give the host's IPv4 address or name";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, m_options.strHost.c_str()) != 0) {
        error = "no such host: " + m_options.strHost;
        return false;
    }
    address.port = static_cast<enet_uint16>(m_options.nPort);
    if (!m_transport.Open(nullptr, 1)) {
        error = "cannot open a UDP socket";
        return false;
    }
    // This only starts connecting. Whether the host answers shows later, through Service, as
    // OnPeerConnected or OnPeerGone.
    m_pPeer = m_transport.Connect(address);
    if (!m_pPeer) {
        error = "cannot connect to " + m_options.strHost;
        return false;
    }
    SetSilenceLimit(m_pPeer, m_options.nDropAfterMs);
    return true;
}

void CNetClientGame::Service(int timeoutMs) { m_transport.Service(timeoutMs); }

void CNetClientGame::OnPeerConnected(ENetPeer*)
{
    NetMessage hello;
    hello.eType = NetMsg::Hello;
    hello.bSpectate = m_options.bSpectate;
    hello.nPersons = static_cast<std::uint8_t>(m_options.nLocalPersons);
    // Cut to the limit the protocol sets for names, counted in bytes.
    hello.strName = m_options.strName.substr(0, kMaxNetNameBytes);
    hello.strPassword = m_options.strPassword;
    Send(hello);
}

void CNetClientGame::OnPeerMessage(ENetPeer*, std::string_view bytes)
{
    if (!m_bClosed)
        OnReceive(bytes);
}

void CNetClientGame::OnPeerGone(ENetPeer*)
{
    // Cleared first, so that HostGone does not disconnect a peer that is already gone.
    m_pPeer = nullptr;
    HostGone(m_bWelcomed ? "the host left or went silent" : "the host did not answer");
}

// Handles one message from the host. In the switch, a return means the message was accepted, or
// its failure already dealt with; a break means it broke the protocol and falls through to
// HostGone at the end.
void CNetClientGame::OnReceive(std::string_view bytes)
{
    NetMessage m;
    if (ParseNetMessage(bytes, m) != NetParse::Ok) {
        HostGone("the host sent a malformed message");
        return;
    }
    if (!m_bWelcomed && m.eType != NetMsg::Welcome && m.eType != NetMsg::Refuse) {
        HostGone("the host did not welcome this machine");
        return;
    }
    // A message of the game running: the host starts each game before
    // sending anything of it.
    const bool bThisGame = m_lockstep.HasGame() && m.nGame == m_nGame;
    switch (m.eType) {
    case NetMsg::Welcome:
        // A second Welcome is a breach, so the machine number cannot change once given.
        if (m_bWelcomed)
            break;
        m_bWelcomed = true;
        m_nMachine = m.nMachine;
        return;
    case NetMsg::Refuse:
        // Closed before the disconnect completes, so the HostGone that follows from OnPeerGone
        // adds no second event after Refused.
        m_bClosed = true;
        AddEvent(NetEventKind::Refused, 0, ShownText(m.strText, kMaxNetTextBytes));
        if (m_pPeer)
            enet_peer_disconnect(m_pPeer, 0);
        return;
    case NetMsg::Lobby: {
        NetLobby lobby;
        lobby.settings = m.settings;
        for (const NetLobbyMachine& machine : m.machines)
            lobby.machines.push_back({machine.nId, ShownText(machine.strName, kMaxNetNameBytes),
                                      machine.nRoundTripMs, machine.bConnected,
                                      machine.bSpectator});
        for (std::size_t i = 0; i < kMaxPlayers; ++i)
            lobby.slots[i] = {m.slots[i].nKind, m.slots[i].nMachine, m.slots[i].nPerson};
        // The new lobby is built whole and then replaces the old one, so no machine or slot of the
        // last lobby lingers.
        m_lobby = std::move(lobby);
        AddEvent(NetEventKind::LobbyChanged, 0, "the lobby changed");
        return;
    }
    case NetMsg::Start:
        // The game's replay must hold the host's clock, as every machine's.
        if (!IsReplayClock(m.nStartTime)) {
            HostGone("the host's clock reads " + std::to_string(m.nStartTime) +
                     " s, which no replay can hold");
            return;
        }
        BeginGame(m);
        return;
    case NetMsg::Frames:
        if (!bThisGame)
            break;
        // The clocks are all checked before any frame is added, so one bad reading keeps the whole
        // batch out.
        for (const NetFrame& frame : m.frames)
            if (!IsReplayClock(frame.nClock)) {
                HostGone("the host's clock reads " + std::to_string(frame.nClock) +
                         " s, which no replay can hold");
                return;
            }
        // The one frame above kMaxReplayTicks leaves room for a stop frame, which runs no tick.
        // AddFrames then refuses a batch that does not follow the last frame.
        if (m_lockstep.FramesIn() + m.frames.size() > kMaxReplayTicks + 1 ||
            !m_lockstep.AddFrames(m.nTick, m.frames))
            break;
        return;
    case NetMsg::Hash:
        // A hash may be ahead of the ticks run here, but not of the frames in.
        if (!bThisGame || m.nTick == 0 || m.nTick % kNetHashEvery != 0 ||
            m.nTick > m_lockstep.FramesIn())
            break;
        // True only when this tick has already run here and differs; for a later tick CheckHash
        // keeps the hash, and the result comes out through TakeLateMismatch. Once the game is over
        // a valid hash is accepted and ignored.
        if (m_bInGame && m_lockstep.CheckHash(m.nTick, m.nHash)) {
            ReportDesync(m.nTick);
            EndGame(NetEventKind::Desync, "this machine's game differs from the host's", m.nTick);
        }
        return;
    case NetMsg::Dropped:
        if (!bThisGame)
            break;
        // A machine drops once per list, so a repeat is a breach. SlotLink reads the same list.
        if (std::find(m_droppedMachines.begin(), m_droppedMachines.end(), m.nMachine) !=
            m_droppedMachines.end())
            break;
        m_droppedMachines.push_back(m.nMachine);
        AddEvent(NetEventKind::MachineDropped, m.nMachine,
                 "machine " + std::to_string(m.nMachine) + " dropped from tick " +
                     std::to_string(m.nTick),
                 m.nTick);
        return;
    case NetMsg::Desync:
        if (!bThisGame)
            break;
        EndGame(NetEventKind::Desync,
                "the machines' games differ after tick " + std::to_string(m.nTick), m.nTick);
        return;
    case NetMsg::Ping: {
        NetMessage pong;
        pong.eType = NetMsg::Pong;
        // The host's stamp goes back unchanged, so the host can take the round trip by its own
        // clock.
        pong.nTick = m.nTick;
        Send(pong);
        return;
    }
    default: break;
    }
    HostGone("the host broke the protocol");
}

bool CNetClientGame::IsReplayClock(std::int64_t seconds)
{
    return seconds >= -kMaxReplayClock && seconds <= kMaxReplayClock;
}

// Ends the link and reports it once: a later call finds m_bClosed set and adds no event.
void CNetClientGame::HostGone(const std::string& why)
{
    if (m_pPeer) {
        // ENet raises no disconnect event for this call, so OnPeerGone will not clear m_pPeer; it
        // is done here.
        enet_peer_disconnect_now(m_pPeer, 0);
        m_pPeer = nullptr;
    }
    if (m_bClosed)
        return;
    m_bClosed = true;
    // A host that left with its stop frame sent: the game runs to it, and
    // ends at the tick it ends everywhere.
    if (m_bInGame && !m_lockstep.StopIsIn())
        EndGame(NetEventKind::HostGone, why);
    else
        AddEvent(NetEventKind::HostGone, 0, why);
}

void CNetClientGame::Send(const NetMessage& message)
{
    if (m_pPeer && !m_bClosed)
        SendNetMessage(m_pPeer, message);
}

void CNetClientGame::SubmitFrame(std::uint32_t tick, std::vector<NetTurn> turns)
{
    NetMessage input;
    input.eType = NetMsg::Input;
    // The game's number goes with the input, so turns for one game can be told from those for
    // another.
    input.nGame = m_nGame;
    input.nTick = tick;
    input.turns = std::move(turns);
    Send(input);
}

void CNetClientGame::SubmitHash(std::uint32_t tick, std::uint64_t hash)
{
    // A spectator still checks the host's hashes against its own game, but sends none.
    if (m_bSpectator)
        return;
    NetMessage message;
    message.eType = NetMsg::Hash;
    message.nGame = m_nGame;
    message.nTick = tick;
    message.nHash = hash;
    Send(message);
}

void CNetClientGame::ReportDesync(std::uint32_t tick)
{
    if (m_bSpectator)
        return;
    NetMessage message;
    message.eType = NetMsg::Desync;
    message.nGame = m_nGame;
    message.nTick = tick;
    Send(message);
}

// The order of the tests decides: a computer's or empty slot is settled before its machine is
// looked at, and a dropped machine stays Dropped even while the game is stalled. IsStalled knows
// no slot, so during a stall the remaining slots of other machines all read Waiting.
NetLink CNetClientGame::SlotLink(int slot) const
{
    if (slot < 1 || slot > kMaxPlayers)
        return NetLink::Dropped;
    const NetSlot& s = m_lobby.slots[static_cast<std::size_t>(slot - 1)];
    if (s.nKind == NET_SLOT_COMPUTER)
        return NetLink::Computer;
    if (s.nKind == NET_SLOT_EMPTY)
        return NetLink::Dropped;
    if (s.nMachine == m_nMachine)
        return NetLink::Local;
    if (std::find(m_droppedMachines.begin(), m_droppedMachines.end(), s.nMachine) !=
        m_droppedMachines.end())
        return NetLink::Dropped;
    if (IsStalled())
        return NetLink::Waiting;
    return NetLink::Good;
}

void CNetClientGame::Leave()
{
    if (m_pPeer && !m_bClosed) {
        // The disconnect is only queued by ENet, so it is flushed here rather than left for a
        // Service call that may not come.
        enet_peer_disconnect(m_pPeer, 0);
        m_transport.Flush();
    }
    m_bClosed = true;
    EndGame(NetEventKind::GameEnded, "this machine left the game");
}
