#include "NetHostGame.h"

#include "EnetLink.h"
#include "FreshRandomState.h"
#include "SecretCompare.h"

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
constexpr std::size_t kMaxMachinesAtOnce = kMaxNetMachines + 8;

// ENet hands intercepted datagrams to a plain function: the hosts that
// answer discovery queries, by their ENet host.
std::mutex g_hostsLock;
std::map<const ENetHost*, const CNetHostGame*> g_hosts;

int ENET_CALLBACK AnswerQuery(ENetHost* host, ENetEvent*)
{
    NetMessage query;
    const std::string_view bytes(reinterpret_cast<const char*>(host->receivedData),
                                 host->receivedDataLength);
    // Never an ENet packet: those are longer than a query's four bytes.
    if (bytes.size() != 4 || ParseNetMessage(bytes, query) != NetParse::Ok ||
        query.eType != NetMsg::Query)
        return 0;
    std::string answer;
    {
        const std::lock_guard<std::mutex> lock(g_hostsLock);
        const auto found = g_hosts.find(host);
        if (found == g_hosts.end())
            return 1;
        answer = EncodeNetMessage(found->second->DiscoveryAnswer());
    }
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return 1;
}

// Names are shown in the lobby: no control characters.
std::string CleanName(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}

}  // namespace

CNetHostGame::CNetHostGame(NetHostOptions options, IGameHost& display)
    : CNetPeerGame(display, options.services), m_options(std::move(options))
{
    m_nMachine = 0;
    m_options.nLocalPersons = std::clamp(m_options.nLocalPersons, 1, kMaxPlayers);
    m_options.strName = CleanName(m_options.strName.substr(0, kMaxNetNameBytes));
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
    m_pHost->intercept = AnswerQuery;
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
            if (m_bLeft) {
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            SetSilenceLimit(event.peer, m_options.nDropAfterMs);
            Machine machine;
            machine.pPeer = event.peer;
            machine.nConnectedAt = NetNowMs();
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
    if (!m_options.strPassword.empty() && !SecretsEqual(hello.strPassword, m_options.strPassword)) {
        Refuse(machine, "wrong password");
        return;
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
    if (persons + hello.nPersons > kMaxPlayers || welcomed >= kMaxNetMachines || m_nNextId > 0xFF) {
        Refuse(machine, "the game is full");
        return;
    }
    machine.nId = m_nNextId++;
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
    machine.nLastInputAt = NetNowMs();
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

void CNetHostGame::Refuse(Machine& machine, const std::string& why)
{
    NetMessage refuse;
    refuse.eType = NetMsg::Refuse;
    refuse.strText = why;
    if (machine.pPeer) {
        SendNetMessage(machine.pPeer, refuse);
        enet_peer_disconnect_later(machine.pPeer, 0);
    }
    machine.bRefused = true;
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
        // From the next tick not merged yet on, its snakes go straight:
        // every machine gets this before that tick's frame.
        machine.bDropped = true;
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
    // joining machine gets as long to say hello as a silent one is given.
    const std::uint32_t now = NetNowMs();
    for (Machine& machine : m_machines)
        if (!machine.bWelcomed && !machine.bRefused && machine.pPeer &&
            now - machine.nConnectedAt > static_cast<std::uint32_t>(m_options.nDropAfterMs))
            Cut(machine, "said no hello");
    std::erase_if(m_machines, [this](const Machine& machine) {
        return !machine.pPeer && !(m_bInGame && machine.bPlaying);
    });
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
        machine.bPlaying = false;
        for (const NetSlot& slot : m_lobby.slots)
            machine.bPlaying =
                machine.bPlaying || (slot.nKind == NET_SLOT_PERSON && slot.nMachine == machine.nId);
        machine.bDropped = false;
        machine.nNextInput = 0;
        machine.nLastInputAt = NetNowMs();
        machine.inputs.clear();
        machine.nLastHash = 0;
        machine.hashes.clear();
    }
    m_ownFrames.clear();
    m_nMerged = 0;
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
    while (!m_ownFrames.empty() && message.frames.size() < kMaxNetFramesPerMessage) {
        const bool ready = std::all_of(m_machines.begin(), m_machines.end(), [](const Machine& m) {
            return !m.bPlaying || m.bDropped || !m.inputs.empty();
        });
        if (!ready)
            break;
        NetFrame frame;
        frame.nClock = static_cast<std::int64_t>(m_display.Now());
        frame.nDelay = static_cast<std::uint8_t>(m_nDelay);
        frame.turns = std::move(m_ownFrames.front());
        m_ownFrames.pop_front();
        for (Machine& machine : m_machines) {
            if (!machine.bPlaying || machine.bDropped)
                continue;
            for (const NetTurn& turn : machine.inputs.front())
                if (frame.turns.size() < kMaxNetTurnsPerFrame)
                    frame.turns.push_back(turn);
            machine.inputs.pop_front();
        }
        message.frames.push_back(std::move(frame));
        ++m_nMerged;
    }
    if (message.frames.empty())
        return;
    Broadcast(message);
    m_lockstep.AddFrames(message.nTick, message.frames);
    if (!message.frames.empty() && message.frames.size() == kMaxNetFramesPerMessage)
        Merge();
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
    if (now - m_nLastPeriodic < kPingEveryMs)
        return;
    m_nLastPeriodic = now;
    // A machine that keeps its link up but sends no turns holds everyone
    // up: after the silence limit it is dropped as a silent one is.
    if (m_bMerging)
        for (Machine& machine : m_machines)
            if (machine.bPlaying && !machine.bDropped && machine.pPeer && machine.inputs.empty() &&
                now - machine.nLastInputAt > static_cast<std::uint32_t>(m_options.nDropAfterMs))
                Cut(machine, "sent no turns for too long");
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
            if (IsStalled() && machine.nNextInput <= m_nMerged)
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
