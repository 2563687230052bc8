#include "NetHostGame.h"

#include "EnetLink.h"
#include "FreshRandomState.h"
#include "OutsideText.h"
#include "SecretCompare.h"

#include <enet/protocol.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Frames a late spectator gets per message while catching up.
constexpr std::size_t kCatchUpChunk = kMaxNetFramesPerMessage;
constexpr std::uint32_t kPingEveryMs = 250;
constexpr std::uint32_t kLobbyEveryMs = 1000;
constexpr std::size_t kRoundTripSamples = 8;
// Until a machine's round trip is measured, it counts as this.
constexpr int kUnmeasuredRoundTripMs = 200;
// Joining machines: those connected that have not said hello, and the
// half-open ones, from one address and in all; how long each may take.
constexpr int kMaxJoiningPerAddress = 4;
constexpr std::size_t kMaxPending = 8;
constexpr std::size_t kMaxHalfOpen = 8;
constexpr std::uint32_t kHalfOpenMs = 1000;
constexpr std::uint32_t kHelloDeadlineMs = 2000;
constexpr std::size_t kMaxMachinesAtOnce = kMaxNetMachines + kMaxPending + kMaxHalfOpen + 8;
// A merge waits for a machine behind at most this long, and never so long
// that the machines ahead (their prediction as far ahead as it goes) wait.
constexpr std::uint32_t kMostHeldMs = 1000;
// Discovery answers per second, per address and in all.
constexpr CRateLimit::Rate kAnswersPerAddress{2, 4};
constexpr CRateLimit::Rate kAnswersInAll{20, 40};

// ENet hands intercepted datagrams to a plain function: the hosts, by their
// ENet host.
std::mutex g_hostsLock;
std::map<const ENetHost*, CNetHostGame*> g_hosts;

int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*)
{
    CNetHostGame* game = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_hostsLock);
        const auto found = g_hosts.find(host);
        if (found != g_hosts.end())
            game = found->second;
    }
    return game ? game->OnDatagram() : 0;
}

// Names are shown in the lobby and printed.
std::string CleanName(std::string_view name) { return ShownText(name, kMaxNetNameBytes); }

}  // namespace

CNetHostGame::CNetHostGame(NetHostOptions options, IGameHost& display)
    : CNetPeerGame(display, options.services),
      m_options(std::move(options)),
      m_answers(kAnswersPerAddress, kAnswersInAll)
{
    m_nMachine = 0;
    m_options.nLocalPersons = std::clamp(m_options.nLocalPersons, 1, kMaxPlayers);
    m_options.strName = CleanName(m_options.strName);
    RebuildLobby();
}

CNetHostGame::~CNetHostGame()
{
    if (!m_pHost)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_hostsLock);
        g_hosts.erase(m_pHost);
    }
    enet_host_destroy(m_pHost);
}

bool CNetHostGame::Open(std::string& error)
{
    if (!EnsureEnet()) {
        error = "the network library did not start";
        return false;
    }
    if (m_options.nPort < 0 || m_options.nPort > 0xFFFF) {
        error = "the port is not 0..65535";
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(m_options.nPort);
    if (!m_options.strListenAddress.empty() &&
        enet_address_set_host_ip(&address, m_options.strListenAddress.c_str()) != 0) {
        error = "the listen address is no IPv4 address: " + m_options.strListenAddress;
        return false;
    }
    m_pHost = enet_host_create(&address, kMaxMachinesAtOnce, 1, 0, 0);
    if (!m_pHost) {
        error = "cannot listen on UDP port " + std::to_string(m_options.nPort);
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(g_hostsLock);
        g_hosts[m_pHost] = this;
    }
    m_pHost->intercept = Intercept;
    // ENet limits what it sends as well: room for a catching-up spectator's
    // frames; a machine's longest message is far shorter.
    LimitPackets(m_pHost, 64 * 1024);
    return true;
}

int CNetHostGame::Port() const
{
    if (!m_pHost)
        return m_options.nPort;
    ENetAddress bound{};
    if (enet_socket_get_address(m_pHost->socket, &bound) != 0)
        return m_options.nPort;
    return bound.port;
}

NetMessage CNetHostGame::DiscoveryAnswer() const
{
    NetMessage answer;
    answer.eType = NetMsg::Answer;
    answer.strName = m_options.strName;
    answer.nMachines =
        static_cast<std::uint8_t>(std::min(m_lobby.machines.size(), kMaxNetMachines));
    answer.bPassword = !m_options.strPassword.empty();
    answer.bRunning = m_bInGame;
    answer.nPort = static_cast<std::uint16_t>(Port());
    return answer;
}

int CNetHostGame::OnDatagram()
{
    const std::string_view bytes(reinterpret_cast<const char*>(m_pHost->receivedData),
                                 m_pHost->receivedDataLength);
    const ENetAddress& from = m_pHost->receivedAddress;
    // Ours, not ENet's: an ENet datagram starting so names a peer id far
    // beyond any host's.
    if (bytes.starts_with("GX")) {
        NetMessage query;
        if (ParseNetMessage(bytes, query) != NetParse::Ok || query.eType != NetMsg::Query ||
            bytes.size() < kNetQueryBytes || !m_answers.Allow(from.host, NetNowMs()))
            return 1;
        std::string answer = EncodeNetMessage(DiscoveryAnswer());
        if (answer.size() > bytes.size())
            return 1;
        ENetBuffer buffer;
        buffer.data = answer.data();
        buffer.dataLength = answer.size();
        enet_socket_send(m_pHost->socket, &from, &buffer, 1);
        return 1;
    }
    // A connect is the one command sent to no peer yet.
    if (bytes.size() < sizeof(ENetProtocolHeader))
        return 0;
    const auto peerId = static_cast<unsigned>(static_cast<unsigned char>(bytes[0]) << 8U |
                                              static_cast<unsigned char>(bytes[1]));
    if ((peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return 0;
    return AdmitConnect(from) ? 0 : 1;
}

bool CNetHostGame::IsPending(const Machine& machine) const
{
    return !machine.bWelcomed && machine.pPeer != nullptr;
}

bool CNetHostGame::AdmitConnect(const ENetAddress& address)
{
    if (m_bLeft)
        return false;
    SweepHalfOpen(NetNowMs());
    int fromAddress = 0;
    for (const HalfOpen& half : m_halfOpen) {
        // A connect sent again: ENet knows it is the same.
        if (half.pPeer->address.host == address.host && half.pPeer->address.port == address.port)
            return true;
        fromAddress += half.pPeer->address.host == address.host ? 1 : 0;
    }
    for (const Machine& machine : m_machines)
        fromAddress += IsPending(machine) && machine.nAddress == address.host ? 1 : 0;
    if (fromAddress >= kMaxJoiningPerAddress)
        return false;
    if (m_halfOpen.size() >= kMaxHalfOpen) {
        // The oldest makes room: a machine that is there answers within a
        // round trip, which a flood from addresses that are not cannot cut.
        const auto oldest = std::min_element(
            m_halfOpen.begin(), m_halfOpen.end(),
            [](const HalfOpen& a, const HalfOpen& b) { return a.nSince < b.nSince; });
        enet_peer_reset(oldest->pPeer);
        m_halfOpen.erase(oldest);
    }
    return true;
}

void CNetHostGame::SweepHalfOpen(std::uint32_t now)
{
    std::vector<HalfOpen> still;
    for (std::size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer* peer = &m_pHost->peers[i];
        if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT)
            continue;
        const auto known =
            std::find_if(m_halfOpen.begin(), m_halfOpen.end(), [&](const HalfOpen& h) {
                return h.pPeer == peer && h.nConnectId == peer->connectID;
            });
        const HalfOpen half{peer, peer->connectID, known == m_halfOpen.end() ? now : known->nSince};
        if (now - half.nSince > kHalfOpenMs)
            enet_peer_reset(peer);
        else
            still.push_back(half);
    }
    m_halfOpen = std::move(still);
}

CNetHostGame::Machine* CNetHostGame::Find(const ENetPeer* peer)
{
    for (Machine& machine : m_machines)
        if (machine.pPeer == peer)
            return &machine;
    return nullptr;
}

void CNetHostGame::Service(int timeoutMs)
{
    if (!m_pHost)
        return;
    ENetEvent event;
    int wait = std::max(timeoutMs, 0);
    while (enet_host_service(m_pHost, &event, static_cast<enet_uint32>(wait)) > 0) {
        wait = 0;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const auto pending = static_cast<std::size_t>(
                std::count_if(m_machines.begin(), m_machines.end(),
                              [this](const Machine& machine) { return IsPending(machine); }));
            if (m_bLeft || pending >= kMaxPending) {
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            SetSilenceLimit(event.peer, m_options.nDropAfterMs);
            Machine machine;
            machine.pPeer = event.peer;
            machine.nConnectedAt = NetNowMs();
            machine.nAddress = event.peer->address.host;
            m_machines.push_back(std::move(machine));
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (Machine* machine = Find(event.peer))
                OnReceive(*machine,
                          std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                           event.packet->dataLength));
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (Machine* machine = Find(event.peer)) {
                machine->pPeer = nullptr;
                Drop(*machine, "left or went silent");
            }
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    SweepHalfOpen(NetNowMs());
    Periodic();
    Merge();
    Prune();
}

void CNetHostGame::OnReceive(Machine& machine, std::string_view bytes)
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
    case NetMsg::Pong: {
        const std::uint32_t now = NetNowMs();
        const std::uint32_t age = now - message.nTick;
        if (age > 60000) {
            Cut(machine, "echoed a time stamp never sent");
            return;
        }
        machine.roundTrips.push_back(static_cast<int>(age));
        if (machine.roundTrips.size() > kRoundTripSamples)
            machine.roundTrips.erase(machine.roundTrips.begin());
        if (machine.roundTrips.size() == 1 && !m_bInGame) {
            // The first measurement shows at once; later ones once a second.
            RebuildLobby();
            SendLobby();
            AddEvent(NetEventKind::LobbyChanged, machine.nId, "round trip measured");
        }
        return;
    }
    default: Cut(machine, "sent a message only a host sends"); return;
    }
}

void CNetHostGame::OnHello(Machine& machine, const NetMessage& hello)
{
    // The password first: nothing else is told to a machine without it.
    // An address that guessed wrong too often waits for each answer, and
    // what it sends meanwhile is not checked.
    if (!m_options.strPassword.empty()) {
        const std::uint32_t now = NetNowMs();
        if (m_passwords.IsWaiting(machine.nAddress, now)) {
            Refuse(machine, "too many wrong passwords: wait and try again");
            return;
        }
        if (!SecretsEqual(hello.strPassword, m_options.strPassword)) {
            Refuse(machine, "wrong password", m_passwords.Failed(machine.nAddress, now));
            return;
        }
        m_passwords.Succeeded(machine.nAddress);
    }
    if (m_bInGame && !hello.bSpectate) {
        Refuse(machine, "a game is running; join as a spectator");
        return;
    }
    int persons = m_options.nLocalPersons;
    std::size_t welcomed = 1;
    for (const Machine& other : m_machines)
        if (other.bWelcomed && other.pPeer) {
            persons += other.nPersons;
            ++welcomed;
        }
    const int id = FreeId();
    if (persons + hello.nPersons > kMaxPlayers || welcomed >= kMaxNetMachines || id == 0) {
        Refuse(machine, "the game is full");
        return;
    }
    machine.nId = id;
    machine.strName = CleanName(hello.strName);
    machine.bSpectator = hello.bSpectate;
    machine.nPersons = hello.bSpectate ? 0 : hello.nPersons;
    machine.bWelcomed = true;
    NetMessage welcome;
    welcome.eType = NetMsg::Welcome;
    welcome.nMachine = static_cast<std::uint8_t>(machine.nId);
    Send(machine, welcome);
    NetMessage ping;
    ping.eType = NetMsg::Ping;
    ping.nTick = NetNowMs();
    Send(machine, ping);
    if (m_bInGame) {
        // A spectator of a running game: the lobby, then the game so far.
        RebuildLobby();
        SendLobby();
        CatchUp(machine);
    } else {
        RebuildLobby();
        SendLobby();
    }
    AddEvent(NetEventKind::LobbyChanged, machine.nId, machine.strName + " joined");
}

void CNetHostGame::OnInput(Machine& machine, const NetMessage& input)
{
    if (!machine.bPlaying || machine.bDropped) {
        // A frame of a game it played that has ended since is no fault.
        if (!machine.bSpectator && input.nGame != m_nGame)
            return;
        Cut(machine, "sent turns for a game it does not play");
        return;
    }
    if (input.nGame != m_nGame || !m_bMerging)
        return;
    if (input.nTick != machine.nNextInput ||
        input.nTick > m_nMerged + static_cast<std::uint32_t>(kMaxNetDelay) + 1) {
        Cut(machine, "sent turns for a tick out of its window");
        return;
    }
    for (const NetTurn& turn : input.turns) {
        const NetSlot& slot = m_lobby.slots[static_cast<std::size_t>(turn.nSlot - 1)];
        if (slot.nKind != NET_SLOT_PERSON || slot.nMachine != machine.nId) {
            Cut(machine, "sent a turn for a slot not its own");
            return;
        }
    }
    machine.inputs.push_back(input.turns);
    ++machine.nNextInput;
    Merge();
}

void CNetHostGame::OnHash(Machine& machine, const NetMessage& hash)
{
    if (!machine.bPlaying) {
        Cut(machine, "sent a hash of a game it does not play");
        return;
    }
    if (hash.nGame != m_nGame || !m_bInGame)
        return;
    if (hash.nTick == 0 || hash.nTick % kNetHashEvery != 0 || hash.nTick <= machine.nLastHash ||
        hash.nTick > m_nMerged) {
        Cut(machine, "sent a hash for a tick out of its window");
        return;
    }
    machine.nLastHash = hash.nTick;
    machine.hashes.emplace_back(hash.nTick, hash.nHash);
    CompareHashes();
}

void CNetHostGame::CompareHashes()
{
    for (Machine& machine : m_machines) {
        auto& hashes = machine.hashes;
        for (auto at = hashes.begin(); at != hashes.end();) {
            const std::optional<std::uint64_t> own = m_lockstep.HashAt(at->first);
            if (!own) {
                ++at;
                continue;
            }
            if (*own != at->second) {
                Desync(at->first);
                return;
            }
            at = hashes.erase(at);
        }
    }
}

void CNetHostGame::Desync(std::uint32_t tick)
{
    if (!m_bInGame)
        return;
    NetMessage desync;
    desync.eType = NetMsg::Desync;
    desync.nGame = m_nGame;
    desync.nTick = tick;
    Broadcast(desync);
    EndGame(NetEventKind::Desync, "the machines' games differ after tick " + std::to_string(tick),
            tick);
    NoteGameOver();
}

void CNetHostGame::Refuse(Machine& machine, const std::string& why, std::uint32_t waitMs)
{
    machine.bRefused = true;
    if (waitMs > 0) {
        machine.strRefusal = why;
        machine.nRefuseAt = NetNowMs() + waitMs;
        return;
    }
    NetMessage refuse;
    refuse.eType = NetMsg::Refuse;
    refuse.strText = why;
    if (machine.pPeer) {
        // Gone soon, whether it says goodbye or not: it counts as joining
        // from its address until then.
        SetSilenceLimit(machine.pPeer,
                        static_cast<int>(std::min(
                            kHelloDeadlineMs / 2,
                            static_cast<std::uint32_t>(std::max(m_options.nDropAfterMs, 1)))));
        SendNetMessage(machine.pPeer, refuse);
        enet_peer_disconnect_later(machine.pPeer, 0);
    }
}

void CNetHostGame::Cut(Machine& machine, const std::string& why)
{
    if (machine.pPeer)
        enet_peer_disconnect_now(machine.pPeer, 0);
    machine.pPeer = nullptr;
    Drop(machine, "broke the protocol: " + why);
}

void CNetHostGame::Drop(Machine& machine, const std::string& why)
{
    machine.pPeer = nullptr;
    if (!machine.bWelcomed) {
        machine.bRefused = true;
        return;
    }
    const std::string text = machine.strName + " " + why;
    if (m_bInGame && machine.bPlaying && !machine.bDropped) {
        // From the next tick not merged yet on, the computer plays its
        // snakes: that tick's frame says so, and every machine gets this
        // before it.
        machine.bDropped = true;
        for (std::size_t i = 0; i < kMaxPlayers; ++i)
            if (m_lobby.slots[i].nKind == NET_SLOT_PERSON &&
                m_lobby.slots[i].nMachine == machine.nId)
                m_nHandovers = static_cast<std::uint8_t>(m_nHandovers | 1U << i);
        machine.inputs.clear();
        machine.hashes.clear();
        NetMessage dropped;
        dropped.eType = NetMsg::Dropped;
        dropped.nGame = m_nGame;
        dropped.nMachine = static_cast<std::uint8_t>(machine.nId);
        dropped.nTick = m_nMerged;
        Broadcast(dropped);
        m_drops.push_back(dropped);
        m_droppedMachines.push_back(machine.nId);
        AddEvent(NetEventKind::MachineDropped, machine.nId, text, m_nMerged);
        Merge();
    } else {
        AddEvent(NetEventKind::LobbyChanged, machine.nId, text);
    }
    RebuildLobby();
    SendLobby();
}

void CNetHostGame::Prune()
{
    // Machines gone, and not in the game as players, leave the list; a
    // joining machine has a short while to say hello; a refusal that waited
    // goes out.
    const std::uint32_t now = NetNowMs();
    const auto helloDeadline =
        std::min(kHelloDeadlineMs, static_cast<std::uint32_t>(std::max(m_options.nDropAfterMs, 0)));
    for (Machine& machine : m_machines) {
        if (!machine.bWelcomed && !machine.bRefused && machine.pPeer &&
            now - machine.nConnectedAt > helloDeadline)
            Cut(machine, "said no hello");
        if (!machine.strRefusal.empty() &&
            static_cast<std::int32_t>(now - machine.nRefuseAt) >= 0) {
            const std::string why = std::exchange(machine.strRefusal, {});
            Refuse(machine, why);
        }
    }
    std::erase_if(m_machines, [this](const Machine& machine) {
        return !machine.pPeer && !(m_bInGame && machine.bPlaying);
    });
}

int CNetHostGame::FreeId() const
{
    for (int id = 1; id <= 0xFF; ++id) {
        const bool held = std::any_of(m_machines.begin(), m_machines.end(),
                                      [id](const Machine& machine) { return machine.nId == id; });
        const bool inGame =
            m_bInGame && std::any_of(m_lobby.slots.begin(), m_lobby.slots.end(),
                                     [id](const NetSlot& slot) { return slot.nMachine == id; });
        if (!held && !inGame)
            return id;
    }
    return 0;
}

void CNetHostGame::RebuildLobby()
{
    NetLobby lobby;
    lobby.settings = m_options.settings;
    lobby.machines.push_back({0, m_options.strName, 0, true, false});
    for (const Machine& machine : m_machines)
        if (machine.bWelcomed && (machine.pPeer || (m_bInGame && machine.bPlaying)))
            lobby.machines.push_back({machine.nId, machine.strName, RoundTrip(machine),
                                      machine.pPeer != nullptr && !machine.bDropped,
                                      machine.bSpectator});
    if (m_bInGame) {
        // The game's slots stay as they started.
        lobby.slots = m_lobby.slots;
    } else {
        std::size_t next = 0;
        for (int person = 1; person <= m_options.nLocalPersons && next < kMaxPlayers; ++person)
            lobby.slots[next++] = {NET_SLOT_PERSON, 0, person};
        for (const Machine& machine : m_machines)
            if (machine.bWelcomed && machine.pPeer && !machine.bSpectator)
                for (int person = 1; person <= machine.nPersons && next < kMaxPlayers; ++person)
                    lobby.slots[next++] = {NET_SLOT_PERSON, machine.nId, person};
        if (m_options.bFillWithComputers)
            while (next < static_cast<std::size_t>(
                              std::clamp(m_options.settings.nNumberOfUsers, 1, kMaxPlayers)))
                lobby.slots[next++] = {NET_SLOT_COMPUTER, -1, 0};
    }
    m_lobby = std::move(lobby);
}

void CNetHostGame::SendLobby()
{
    NetMessage message;
    message.eType = NetMsg::Lobby;
    message.settings = m_lobby.settings;
    message.settings.nNumberOfUsers = std::clamp(message.settings.nNumberOfUsers, 1, kMaxPlayers);
    for (const NetMachine& machine : m_lobby.machines)
        message.machines.push_back(
            {static_cast<std::uint8_t>(machine.nId),
             static_cast<std::int16_t>(std::min(machine.nRoundTripMs, 0x7FFF)), machine.bConnected,
             machine.bSpectator, machine.strName});
    if (message.machines.size() > kMaxNetMachines)
        message.machines.resize(kMaxNetMachines);
    for (std::size_t i = 0; i < kMaxPlayers; ++i)
        message.slots[i] = {static_cast<std::uint8_t>(m_lobby.slots[i].nKind),
                            static_cast<std::int16_t>(m_lobby.slots[i].nMachine),
                            static_cast<std::uint8_t>(m_lobby.slots[i].nLocalPerson)};
    Broadcast(message);
    m_nLastLobbySent = NetNowMs();
    m_sentRoundTrips.clear();
    for (const NetMachine& machine : m_lobby.machines)
        m_sentRoundTrips.push_back(machine.nRoundTripMs);
}

void CNetHostGame::Send(Machine& machine, const NetMessage& message)
{
    if (machine.pPeer)
        SendNetMessage(machine.pPeer, message);
}

void CNetHostGame::Broadcast(const NetMessage& message)
{
    for (Machine& machine : m_machines)
        if (machine.bWelcomed && !machine.bRefused)
            Send(machine, message);
}

void CNetHostGame::CatchUp(Machine& spectator)
{
    Send(spectator, m_start);
    const std::vector<NetFrame>& frames = m_lockstep.Frames();
    for (std::size_t first = 0; first < frames.size(); first += kCatchUpChunk) {
        NetMessage chunk;
        chunk.eType = NetMsg::Frames;
        chunk.nGame = m_nGame;
        chunk.nTick = static_cast<std::uint32_t>(first);
        const std::size_t last = std::min(frames.size(), first + kCatchUpChunk);
        chunk.frames.assign(frames.begin() + static_cast<std::ptrdiff_t>(first),
                            frames.begin() + static_cast<std::ptrdiff_t>(last));
        Send(spectator, chunk);
    }
    for (std::uint32_t tick = kNetHashEvery; tick <= m_lockstep.NextTick(); tick += kNetHashEvery) {
        NetMessage hash;
        hash.eType = NetMsg::Hash;
        hash.nGame = m_nGame;
        hash.nTick = tick;
        hash.nHash = m_lockstep.HashAt(tick).value_or(0);
        Send(spectator, hash);
    }
    for (const NetMessage& dropped : m_drops)
        Send(spectator, dropped);
}

bool CNetHostGame::Start()
{
    if (m_bInGame || m_bLeft || !m_pHost)
        return false;
    Prune();
    RebuildLobby();
    NetMessage start;
    start.eType = NetMsg::Start;
    start.nGame = ++m_nGame;
    start.settings = m_options.settings;
    int players = 0;
    for (std::size_t i = 0; i < kMaxPlayers; ++i) {
        const NetSlot& slot = m_lobby.slots[i];
        if (slot.nKind == NET_SLOT_EMPTY)
            break;
        start.types[i] = slot.nKind == NET_SLOT_COMPUTER ? ComputerPlayer : PersonPlayer;
        ++players;
    }
    if (players == 0)
        return false;
    start.settings.nNumberOfUsers = players;
    // The random state goes on from game to game, as at one machine; each
    // hosting starts from a state of its own.
    if (CGameSession* session = m_lockstep.Session())
        start.nRandomState = session->Random().State();
    else
        start.nRandomState = FreshRandomState();
    start.nStartTime = static_cast<std::int64_t>(m_display.Now());
    m_nDelay = WantedDelay();
    start.nDelay = static_cast<std::uint8_t>(m_nDelay);
    for (Machine& machine : m_machines) {
        // A machine still to say hello has no id yet (0, the host's): it
        // plays no part in the game.
        machine.bPlaying = false;
        for (const NetSlot& slot : m_lobby.slots)
            machine.bPlaying =
                machine.bPlaying || (machine.bWelcomed && slot.nKind == NET_SLOT_PERSON &&
                                     slot.nMachine == machine.nId);
        machine.bDropped = false;
        machine.nNextInput = 0;
        machine.bLate = false;
        machine.inputs.clear();
        machine.nLastHash = 0;
        machine.hashes.clear();
    }
    m_ownFrames.clear();
    m_nMerged = 0;
    m_ownAt.clear();
    m_bHolding = false;
    m_bAtReach = false;
    m_nHandovers = 0;
    m_bMerging = true;
    m_drops.clear();
    m_start = start;
    Broadcast(start);
    BeginGame(start);
    return true;
}

void CNetHostGame::SubmitFrame(std::uint32_t, std::vector<NetTurn> turns)
{
    m_ownFrames.push_back(std::move(turns));
    m_ownAt.push_back(NetNowMs());
    Merge();
}

void CNetHostGame::Merge()
{
    if (!m_bMerging)
        return;
    NetMessage message;
    message.eType = NetMsg::Frames;
    message.nGame = m_nGame;
    message.nTick = m_nMerged;
    const std::uint32_t now = NetNowMs();
    while (!m_ownFrames.empty() && message.frames.size() < kMaxNetFramesPerMessage) {
        // A machine behind the game holds the tick a while; past that its
        // frames are merged as they come, into the tick being merged then.
        const bool ready = std::all_of(m_machines.begin(), m_machines.end(), [](const Machine& m) {
            return !m.bPlaying || m.bDropped || m.bLate || !m.inputs.empty();
        });
        if (!ready) {
            if (!m_bHolding) {
                m_bHolding = true;
                m_nHeldSince = now;
            }
            if (!HoldIsOver(now))
                break;
            for (Machine& machine : m_machines)
                if (machine.bPlaying && !machine.bDropped && machine.inputs.empty())
                    machine.bLate = true;
        }
        m_bHolding = false;
        m_bAtReach = false;
        NetFrame frame;
        frame.nClock = static_cast<std::int64_t>(m_display.Now());
        frame.nDelay = static_cast<std::uint8_t>(m_nDelay);
        frame.nHandovers = std::exchange(m_nHandovers, std::uint8_t{0});
        frame.turns = std::move(m_ownFrames.front());
        m_ownFrames.pop_front();
        for (Machine& machine : m_machines) {
            if (!machine.bPlaying || machine.bDropped)
                continue;
            // On time: its frame for this tick; late: every frame in, up to
            // this tick's.
            const auto first =
                machine.nNextInput - static_cast<std::uint32_t>(machine.inputs.size());
            std::size_t take = 1;
            if (machine.bLate)
                take = first <= m_nMerged ? m_nMerged - first + 1 : 0;
            take = std::min(take, machine.inputs.size());
            for (std::size_t i = 0; i < take; ++i) {
                const bool bLateFrame = first + i < m_nMerged;
                for (const NetTurn& turn : machine.inputs.front()) {
                    if (frame.turns.size() < kMaxNetTurnsPerFrame) {
                        frame.turns.push_back(turn);
                        m_nLateTurns += bLateFrame ? 1U : 0U;
                    }
                }
                machine.inputs.pop_front();
            }
            if (machine.bLate && machine.nNextInput > m_nMerged)
                machine.bLate = false;
        }
        message.frames.push_back(std::move(frame));
        ++m_nMerged;
    }
    if (message.frames.empty())
        return;
    Broadcast(message);
    m_lockstep.AddFrames(message.nTick, message.frames);
    if (message.frames.size() == kMaxNetFramesPerMessage)
        Merge();
}

bool CNetHostGame::HoldIsOver(std::uint32_t now)
{
    // The host's own frames run ahead of the merge by the input delay and
    // as far as its prediction went: with the tick shown last, its
    // prediction is as far ahead as it goes, and so, a little later, is
    // every other machine's.
    // The next tick shown may wait one interval, no more.
    const std::size_t reach = kMostPredictedTicks - 1 + static_cast<std::size_t>(m_nDelay);
    if (m_ownFrames.size() < reach)
        m_bAtReach = false;
    else if (!m_bAtReach) {
        m_bAtReach = true;
        m_nAtReachSince = now;
    }
    int interval = m_options.settings.nSnakeSpeed;
    if (m_lockstep.HasGame())
        interval = m_lockstep.Session()->Game().m_nCurInterval;
    return (m_bAtReach &&
            now - m_nAtReachSince >= static_cast<std::uint32_t>(std::max(interval, 1))) ||
           now - m_nHeldSince >= kMostHeldMs;
}

void CNetHostGame::SubmitHash(std::uint32_t tick, std::uint64_t hash)
{
    NetMessage message;
    message.eType = NetMsg::Hash;
    message.nGame = m_nGame;
    message.nTick = tick;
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
    if (m_bInGame || !m_bMerging)
        return;
    // Every machine ends the game at the same tick by itself; the host
    // merges no more and the lobby is open again.
    m_bMerging = false;
    Prune();
    RebuildLobby();
    SendLobby();
}

int CNetHostGame::RoundTrip(const Machine& machine) const
{
    // The median of the last few: a resent ping is not the link's round trip.
    if (machine.roundTrips.empty())
        return -1;
    std::vector<int> sorted = machine.roundTrips;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

int CNetHostGame::WantedDelay() const
{
    // A turn goes to the host and its tick back out in a round trip; the
    // prediction covers the slowest playing machine's, with a margin for
    // jitter and a resent packet, up to its reach. A round trip beyond
    // that is the input delay's.
    int worst = 0;
    for (const Machine& machine : m_machines) {
        const bool counts = m_bInGame ? machine.bPlaying && !machine.bDropped
                                      : machine.bWelcomed && machine.pPeer && !machine.bSpectator;
        if (!counts)
            continue;
        const int rtt = RoundTrip(machine);
        worst = std::max(worst, rtt < 0 ? kUnmeasuredRoundTripMs : rtt);
    }
    int interval = m_options.settings.nSnakeSpeed;
    if (m_bInGame && m_lockstep.HasGame())
        interval = m_lockstep.Session()->Game().m_nCurInterval;
    interval = std::max(interval, 1);
    const int wanted = (worst * 5 / 4 + 30 + interval - 1) / interval;
    return std::clamp(wanted - static_cast<int>(kMostPredictedTicks), 1, kMaxNetDelay);
}

void CNetHostGame::Periodic()
{
    const std::uint32_t now = NetNowMs();
    // A machine whose turns are far behind the game (no turns at all, or a
    // link that keeps up but brings a frame now and then) is dropped: how
    // far is the time since this machine gave its frame for the oldest
    // tick that machine owes one for.
    if (m_bMerging)
        for (Machine& machine : m_machines)
            if (machine.bPlaying && !machine.bDropped && machine.nNextInput < m_ownAt.size() &&
                now - m_ownAt[machine.nNextInput] >
                    static_cast<std::uint32_t>(std::max(m_options.nDropBehindMs, 0)))
                Cut(machine, "fell too far behind the game");
    if (now - m_nLastPeriodic < kPingEveryMs)
        return;
    m_nLastPeriodic = now;
    NetMessage ping;
    ping.eType = NetMsg::Ping;
    ping.nTick = now;
    Broadcast(ping);
    // The delay moves a tick at a time, the host's frames saying from
    // which tick on.
    const int wanted = WantedDelay();
    if (wanted != m_nDelay)
        m_nDelay += wanted > m_nDelay ? 1 : -1;
    if (!m_bInGame && now - m_nLastLobbySent >= kLobbyEveryMs) {
        RebuildLobby();
        std::vector<int> rtts;
        for (const NetMachine& machine : m_lobby.machines)
            rtts.push_back(machine.nRoundTripMs);
        if (rtts != m_sentRoundTrips) {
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
    for (const Machine& machine : m_machines)
        if (machine.nId == s.nMachine) {
            if (machine.bDropped || !machine.pPeer)
                return NetLink::Dropped;
            if (machine.bLate || (IsStalled() && machine.nNextInput <= m_nMerged))
                return NetLink::Waiting;
            return NetLink::Good;
        }
    return NetLink::Dropped;
}

void CNetHostGame::Leave()
{
    if (m_bLeft)
        return;
    m_bLeft = true;
    if (m_bMerging) {
        // A last frame that stops the game before its tick: every machine
        // stops at the same tick.
        NetFrame frame;
        frame.nClock = static_cast<std::int64_t>(m_display.Now());
        frame.nDelay = static_cast<std::uint8_t>(m_nDelay);
        frame.bStop = true;
        NetMessage message;
        message.eType = NetMsg::Frames;
        message.nGame = m_nGame;
        message.nTick = m_nMerged;
        message.frames.push_back(frame);
        Broadcast(message);
        m_lockstep.AddFrames(m_nMerged, message.frames);
        m_bMerging = false;
        // The ticks merged before it run here too: the host's replay is
        // the others'.
        while (m_lockstep.Run(1) == 1)
            CheckAfterRun();
        CheckAfterRun();
    }
    EndGame(NetEventKind::GameEnded, "this machine left the game");
    for (Machine& machine : m_machines)
        if (machine.pPeer)
            enet_peer_disconnect_later(machine.pPeer, 0);
    if (m_pHost)
        enet_host_flush(m_pHost);
}
