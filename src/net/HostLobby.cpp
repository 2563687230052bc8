/*
 * Keeps joining and joined machines in one deque and works the lobby out from it on request. Add
 * stores a machine as pending; Seat gives it an id and marks it welcomed, and from then on Build
 * can list it and give its persons slots. Message narrows a built lobby to its wire types, and
 * NoteSent remembers the round trips that RoundTripsChanged compares with.
 */
#include "HostLobby.h"

#include "OutsideText.h"

#include <algorithm>

namespace {

constexpr std::size_t kRoundTripSamples = 8;

}  // namespace

// `peer` must not be null: machines that are gone have a null pPeer, so null would find the first
// of those.
HostMachine* CHostLobby::Find(const ENetPeer* peer)
{
    for (HostMachine& machine : m_machines)
        if (machine.pPeer == peer)
            return &machine;
    return nullptr;
}

// Machines not seated yet have id 0, so 0 finds one of them and not the host, which is not in
// m_machines.
HostMachine* CHostLobby::FindId(int id)
{
    for (HostMachine& machine : m_machines)
        if (machine.nId == id)
            return &machine;
    return nullptr;
}

const HostMachine* CHostLobby::FindId(int id) const
{
    return const_cast<CHostLobby*>(this)->FindId(id);
}

HostMachine& CHostLobby::Add(ENetPeer* peer, std::uint32_t address, std::uint32_t nowMs)
{
    HostMachine machine;
    machine.pPeer = peer;
    machine.nConnectedAt = nowMs;
    machine.nAddress = address;
    m_machines.push_back(std::move(machine));
    return m_machines.back();
}

bool CHostLobby::IsPending(const HostMachine& machine)
{
    return !machine.bWelcomed && machine.pPeer != nullptr;
}

std::size_t CHostLobby::Pending() const
{
    return static_cast<std::size_t>(std::count_if(m_machines.begin(), m_machines.end(), IsPending));
}

int CHostLobby::PendingFrom(std::uint32_t address) const
{
    return static_cast<int>(
        std::count_if(m_machines.begin(), m_machines.end(), [address](const HostMachine& machine) {
            return IsPending(machine) && machine.nAddress == address;
        }));
}

bool CHostLobby::Seat(HostMachine& machine, const NetMessage& hello, bool inGame,
                      const NetLobby& current)
{
    int persons = m_options.nLocalPersons;
    // The host is a machine too, so the count starts at 1; one that is gone no longer takes up
    // room.
    std::size_t welcomed = 1;
    for (const HostMachine& other : m_machines)
        if (other.bWelcomed && other.pPeer) {
            persons += other.nPersons;
            ++welcomed;
        }
    const int id = FreeId(inGame, current);
    // Checked before anything is written, so a machine turned away is left as it was.
    if (persons + hello.nPersons > kMaxPlayers || welcomed >= kMaxNetMachines || id == 0)
        return false;
    machine.nId = id;
    machine.strName = ShownText(hello.strName, kMaxNetNameBytes);
    machine.bSpectator = hello.bSpectate;
    machine.nPersons = hello.bSpectate ? 0 : hello.nPersons;
    machine.bWelcomed = true;
    return true;
}

int CHostLobby::FreeId(bool inGame, const NetLobby& current) const
{
    // 0 is the host's id and also means none, so the search starts at 1; 0xFF is the largest that
    // fits Message's uint8_t. A machine gone but still in the list holds its id.
    for (int id = 1; id <= 0xFF; ++id) {
        const bool held =
            std::any_of(m_machines.begin(), m_machines.end(),
                        [id](const HostMachine& machine) { return machine.nId == id; });
        // The running game's slots can name a machine no longer in the list; its id given out
        // again would tie those slots to a newcomer.
        const bool named =
            inGame && std::any_of(current.slots.begin(), current.slots.end(),
                                  [id](const NetSlot& slot) { return slot.nMachine == id; });
        if (!held && !named)
            return id;
    }
    return 0;
}

std::uint8_t CHostLobby::SlotsOf(const NetLobby& lobby, int id)
{
    unsigned slots = 0;
    for (std::size_t i = 0; i < kMaxPlayers; ++i)
        if (lobby.slots[i].nKind == NET_SLOT_PERSON && lobby.slots[i].nMachine == id)
            slots |= 1U << i;
    return static_cast<std::uint8_t>(slots);
}

NetLobby CHostLobby::Build(bool inGame, const NetLobby& current,
                           const std::function<bool(const HostMachine&)>& dropped) const
{
    NetLobby lobby;
    lobby.settings = m_options.settings;
    lobby.machines.push_back({0, m_options.strName, 0, true, false});
    // During a game a player whose peer is gone stays listed, as not connected; `dropped` is asked
    // only about machines with a peer.
    for (const HostMachine& machine : m_machines)
        if (machine.bWelcomed && (machine.pPeer || (inGame && machine.bPlaying)))
            lobby.machines.push_back({machine.nId, machine.strName, RoundTrip(machine),
                                      machine.pPeer != nullptr && !dropped(machine),
                                      machine.bSpectator});
    if (inGame) {
        // The game's slots stay as they started.
        lobby.slots = current.slots;
        return lobby;
    }
    std::size_t next = 0;
    for (int person = 1; person <= m_options.nLocalPersons && next < kMaxPlayers; ++person)
        lobby.slots[next++] = {NET_SLOT_PERSON, 0, person};
    for (const HostMachine& machine : m_machines)
        if (machine.bWelcomed && machine.pPeer && !machine.bSpectator)
            for (int person = 1; person <= machine.nPersons && next < kMaxPlayers; ++person)
                lobby.slots[next++] = {NET_SLOT_PERSON, machine.nId, person};
    // Persons already fill the slots from 0 without gaps, so computers only make up the number:
    // with 2 persons and 4 users they take slots[2] and slots[3]; with 3 persons and 2 users none
    // is added.
    if (m_options.bFillWithComputers)
        while (next < static_cast<std::size_t>(
                          std::clamp(m_options.settings.nNumberOfUsers, 1, kMaxPlayers)))
            lobby.slots[next++] = {NET_SLOT_COMPUTER, -1, 0};
    return lobby;
}

NetMessage CHostLobby::Message(const NetLobby& lobby)
{
    NetMessage message;
    message.eType = NetMsg::Lobby;
    message.settings = lobby.settings;
    message.settings.nNumberOfUsers = std::clamp(message.settings.nNumberOfUsers, 1, kMaxPlayers);
    // The round trip is capped at 0x7FFF to fit its int16_t; -1, not measured yet, passes
    // unchanged.
    for (const NetMachine& machine : lobby.machines)
        message.machines.push_back(
            {static_cast<std::uint8_t>(machine.nId),
             static_cast<std::int16_t>(std::min(machine.nRoundTripMs, 0x7FFF)), machine.bConnected,
             machine.bSpectator, machine.strName});
    if (message.machines.size() > kMaxNetMachines)
        message.machines.resize(kMaxNetMachines);
    for (std::size_t i = 0; i < kMaxPlayers; ++i)
        message.slots[i] = {static_cast<std::uint8_t>(lobby.slots[i].nKind),
                            static_cast<std::int16_t>(lobby.slots[i].nMachine),
                            static_cast<std::uint8_t>(lobby.slots[i].nLocalPerson)};
    return message;
}

int CHostLobby::RoundTrip(const HostMachine& machine)
{
    // The median of the last few: a resent ping is not the link's round trip.
    if (machine.roundTrips.empty())
        return -1;
    // A copy, because nth_element reorders and AddRoundTrip needs the oldest sample first. For 40,
    // 300, 42 the middle is index 1 in sorted order: 42.
    std::vector<int> sorted = machine.roundTrips;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

bool CHostLobby::AddRoundTrip(HostMachine& machine, int ms)
{
    machine.roundTrips.push_back(ms);
    if (machine.roundTrips.size() > kRoundTripSamples)
        machine.roundTrips.erase(machine.roundTrips.begin());
    return machine.roundTrips.size() == 1;
}

std::vector<int> CHostLobby::RoundTrips(const NetLobby& lobby)
{
    std::vector<int> rtts;
    rtts.reserve(lobby.machines.size());
    for (const NetMachine& machine : lobby.machines)
        rtts.push_back(machine.nRoundTripMs);
    return rtts;
}

// Compares whole lists in lobby order, so a different number of machines is a change too. Until
// NoteSent is called, the same difference is told again.
bool CHostLobby::RoundTripsChanged(const NetLobby& lobby) const
{
    return RoundTrips(lobby) != m_sentRoundTrips;
}

void CHostLobby::NoteSent(const NetLobby& lobby) { m_sentRoundTrips = RoundTrips(lobby); }
