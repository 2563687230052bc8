// Who may start joining a host, and how long each may take: connects are
// limited per address and in all; half-open ones (a connect never completed,
// say from a spoofed address) wait a second at most and make room for newer
// ones; a connected machine has a short while to say hello; wrong passwords
// from an address are answered ever more slowly.
#pragma once

#include "EnetTransport.h"
#include "HostLobby.h"
#include "NetMessages.h"
#include "PasswordGuard.h"

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// Peers the host makes room for at once: the machines, those joining and
// the half-open ones.
std::size_t MaxHostPeers();

class CHostAdmission {
public:
    struct Refusal {
        std::string strWhy;
        std::uint32_t nWaitMs = 0;  // the refusal goes out this much later
    };

    // A connect from `address`, which has pendingFromAddress machines
    // connected and not welcomed yet: false when it is kept out.
    bool AdmitConnect(CEnetTransport& transport, const ENetAddress& address, int pendingFromAddress,
                      std::uint32_t nowMs);
    // Keeps the list of half-open peers; those past the deadline go.
    void SweepHalfOpen(CEnetTransport& transport, std::uint32_t nowMs);
    // A connected machine may wait for its hello with `pending` waiting.
    static bool RoomToJoin(std::size_t pending);
    // Turns `machine` away at once, or after waitMs; a machine refused is
    // gone soon, whether it says goodbye or not.
    static void Refuse(HostMachine& machine, const std::string& why, std::uint32_t waitMs,
                       std::uint32_t nowMs, int dropAfterMs);
    // A joining machine that said no hello in time is cut; a refusal that
    // waited goes out.
    static void Expire(std::deque<HostMachine>& machines, std::uint32_t nowMs, int dropAfterMs);

    // The password in a hello from `address` against the host's
    // (`expected`, empty when none is asked): why it is refused, if it is.
    std::optional<Refusal> CheckPassword(std::uint32_t address, const std::string& given,
                                         const std::string& expected, std::uint32_t nowMs);

private:
    // A peer whose connect ENet acknowledged and that has not confirmed:
    // its connect id, since when.
    struct HalfOpen {
        ENetPeer* pPeer = nullptr;
        std::uint32_t nConnectId = 0;
        std::uint32_t nSince = 0;
    };

    std::vector<HalfOpen> m_halfOpen;
    CPasswordGuard m_passwords;
};
