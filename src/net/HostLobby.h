// The machines a host keeps and the lobby they make: who joined, under
// which id and name, with how many persons, how far away; the slots given
// in join order after the host's own persons, free ones filled with
// computers; the lobby message every machine gets. A machine's ENet peer is
// only its handle here: nothing is sent from this file.
#pragma once

#include "NetGame.h"
#include "NetMessages.h"

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A joined (or joining) machine as the host keeps it.
struct HostMachine {
    ENetPeer* pPeer = nullptr;  // null once gone
    int nId = 0;                // 0 until it is welcomed
    std::string strName;
    bool bWelcomed = false;
    bool bRefused = false;
    bool bSpectator = false;
    int nPersons = 0;
    std::uint32_t nConnectedAt = 0;
    std::uint32_t nAddress = 0;  // its IPv4 address
    // A refusal that waits (a wrong password again): sent at nRefuseAt.
    std::string strRefusal;
    std::uint32_t nRefuseAt = 0;
    std::vector<int> roundTrips;  // the last few, ms
    // It has persons in the game running (or the last one).
    bool bPlaying = false;
};

class CHostLobby {
public:
    // Reads the host's name, persons, settings and filling from `options`,
    // which outlive it.
    explicit CHostLobby(const NetHostOptions& options) : m_options(options) {}

    // In join order.
    std::deque<HostMachine>& Machines() { return m_machines; }
    const std::deque<HostMachine>& Machines() const { return m_machines; }
    HostMachine* Find(const ENetPeer* peer);
    HostMachine* FindId(int id);
    const HostMachine* FindId(int id) const;
    HostMachine& Add(ENetPeer* peer, std::uint32_t address, std::uint32_t nowMs);

    // Connected and not welcomed yet: joining.
    static bool IsPending(const HostMachine& machine);
    std::size_t Pending() const;
    int PendingFrom(std::uint32_t address) const;

    // Seats a machine that said `hello`: its id, name and persons; false
    // when there is no room (persons, machines or ids).
    bool Seat(HostMachine& machine, const NetMessage& hello, bool inGame, const NetLobby& current);
    // The slots (bit slot - 1) of machine `id`'s persons in `lobby`.
    static std::uint8_t SlotsOf(const NetLobby& lobby, int id);

    // The lobby as the machines stand; a game running keeps its slots
    // (`current`'s). `dropped` tells a player dropped from the game.
    NetLobby Build(bool inGame, const NetLobby& current,
                   const std::function<bool(const HostMachine&)>& dropped) const;
    static NetMessage Message(const NetLobby& lobby);

    // The median of the last few round trips; -1 before the first.
    static int RoundTrip(const HostMachine& machine);
    // A round trip measured; true when it is the machine's first.
    static bool AddRoundTrip(HostMachine& machine, int ms);
    // The round trips `lobby` shows differ from those last sent.
    bool RoundTripsChanged(const NetLobby& lobby) const;
    void NoteSent(const NetLobby& lobby);

private:
    // The lowest machine id no machine holds and the game running does not
    // name; 0 when there is none.
    int FreeId(bool inGame, const NetLobby& current) const;
    static std::vector<int> RoundTrips(const NetLobby& lobby);

    const NetHostOptions& m_options;
    std::deque<HostMachine> m_machines;
    std::vector<int> m_sentRoundTrips;
};
