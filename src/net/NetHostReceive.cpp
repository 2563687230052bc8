// What reaches the host from the network: a datagram before ENet sees it
// (a discovery query answered, a connect kept out), a machine connecting,
// each message a machine sends (a hello seats it or turns it away, turns go
// to the merge, hashes to the comparison, pongs to its round trip), and a
// machine gone. Anything out of place cuts the machine.
#include "NetHostGame.h"

#include "EnetLink.h"
#include "HostMessages.h"

int CNetHostGame::OnDatagram()
{
    const std::string_view bytes = m_transport.Datagram();
    const ENetAddress& from = m_transport.DatagramFrom();
    // Ours, not ENet's: an ENet datagram starting so names a peer id far
    // beyond any host's.
    if (bytes.starts_with("GX")) {
        const std::string reply =
            m_lan.Reply(bytes, from.host, NetNowMs(), [this] { return DiscoveryAnswer(); });
        if (!reply.empty())
            m_transport.SendDatagram(from, reply);
        return 1;
    }
    if (!CEnetTransport::IsConnect(bytes))
        return 0;
    const bool admitted =
        !m_bLeft &&
        m_admission.AdmitConnect(m_transport, from, m_seats.PendingFrom(from.host), NetNowMs());
    return admitted ? 0 : 1;
}

void CNetHostGame::OnPeerConnected(ENetPeer* peer)
{
    if (m_bLeft || !CHostAdmission::RoomToJoin(m_seats.Pending())) {
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    SetSilenceLimit(peer, m_options.nDropAfterMs);
    m_seats.Add(peer, peer->address.host, NetNowMs());
}

void CNetHostGame::OnPeerMessage(ENetPeer* peer, std::string_view bytes)
{
    if (HostMachine* machine = m_seats.Find(peer))
        OnReceive(*machine, bytes);
}

void CNetHostGame::OnPeerGone(ENetPeer* peer)
{
    if (HostMachine* machine = m_seats.Find(peer)) {
        machine->pPeer = nullptr;
        Drop(*machine, "left or went silent");
    }
}

void CNetHostGame::OnReceive(HostMachine& machine, std::string_view bytes)
{
    if (machine.bRefused)
        return;
    NetMessage message;
    const NetParse parsed = ParseNetMessage(bytes, message);
    if (parsed == NetParse::WrongVersion && !machine.bWelcomed) {
        Refuse(machine, "another version of the game's network protocol");
        return;
    }
    if (parsed != NetParse::Ok) {
        Cut(machine, "sent a malformed message");
        return;
    }
    if (!machine.bWelcomed) {
        if (message.eType != NetMsg::Hello)
            Cut(machine, "did not begin with a hello");
        else
            OnHello(machine, message);
        return;
    }
    switch (message.eType) {
    case NetMsg::Input: OnInput(machine, message); return;
    case NetMsg::Hash: OnHash(machine, message); return;
    case NetMsg::Desync:
        if (!machine.bPlaying)
            Cut(machine, "reported a desync of a game it does not play");
        else if (message.nGame == m_nGame && m_bInGame)
            Desync(message.nTick);
        return;
    case NetMsg::Pong: OnPong(machine, message); return;
    default: Cut(machine, "sent a message only a host sends"); return;
    }
}

void CNetHostGame::OnHello(HostMachine& machine, const NetMessage& hello)
{
    // The password first: nothing else is told to a machine without it.
    if (const auto refusal = m_admission.CheckPassword(machine.nAddress, hello.strPassword,
                                                       m_options.strPassword, NetNowMs())) {
        Refuse(machine, refusal->strWhy, refusal->nWaitMs);
        return;
    }
    if (m_bInGame && !hello.bSpectate) {
        Refuse(machine, "a game is running; join as a spectator");
        return;
    }
    if (!m_seats.Seat(machine, hello, m_bInGame, m_lobby)) {
        Refuse(machine, "the game is full");
        return;
    }
    NetMessage welcome;
    welcome.eType = NetMsg::Welcome;
    welcome.nMachine = static_cast<std::uint8_t>(machine.nId);
    Send(machine, welcome);
    Send(machine, PingMessage(NetNowMs()));
    RebuildLobby();
    SendLobby();
    // A spectator of a running game: the lobby, then the game so far.
    if (m_bInGame)
        CatchUp(machine);
    AddEvent(NetEventKind::LobbyChanged, machine.nId, machine.strName + " joined");
}

void CNetHostGame::OnInput(HostMachine& machine, const NetMessage& input)
{
    if (!machine.bPlaying || IsDropped(machine)) {
        // A frame of a game it played that has ended since is no fault.
        if (!machine.bSpectator && input.nGame != m_nGame)
            return;
        Cut(machine, "sent turns for a game it does not play");
        return;
    }
    if (input.nGame != m_nGame || !m_merger.IsMerging())
        return;
    switch (m_merger.Input(machine.nId, input.nTick, input.turns)) {
    case CFrameMerger::InputFault::OutOfWindow:
        Cut(machine, "sent turns for a tick out of its window");
        return;
    case CFrameMerger::InputFault::NotItsSlot:
        Cut(machine, "sent a turn for a slot not its own");
        return;
    case CFrameMerger::InputFault::None: Merge(); return;
    }
}

void CNetHostGame::OnHash(HostMachine& machine, const NetMessage& hash)
{
    if (!machine.bPlaying) {
        Cut(machine, "sent a hash of a game it does not play");
        return;
    }
    if (hash.nGame != m_nGame || !m_bInGame)
        return;
    if (!m_merger.Hash(machine.nId, hash.nTick, hash.nHash)) {
        Cut(machine, "sent a hash for a tick out of its window");
        return;
    }
    CompareHashes();
}

void CNetHostGame::OnPong(HostMachine& machine, const NetMessage& pong)
{
    const std::uint32_t age = NetNowMs() - pong.nTick;
    if (age > 60000) {
        Cut(machine, "echoed a time stamp never sent");
        return;
    }
    if (CHostLobby::AddRoundTrip(machine, static_cast<int>(age)) && !m_bInGame) {
        // The first measurement shows at once; later ones once a second.
        RebuildLobby();
        SendLobby();
        AddEvent(NetEventKind::LobbyChanged, machine.nId, "round trip measured");
    }
}
