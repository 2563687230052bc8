#include "HostAdmission.h"

#include "EnetLink.h"
#include "SecretCompare.h"

#include <algorithm>
#include <utility>

namespace {

// Joining machines: those connected that have not said hello, and the
// half-open ones, from one address and in all; how long each may take.
constexpr int kMaxJoiningPerAddress = 4;
constexpr std::size_t kMaxPending = 8;
constexpr std::size_t kMaxHalfOpen = 8;
constexpr std::uint32_t kHalfOpenMs = 1000;
constexpr std::uint32_t kHelloDeadlineMs = 2000;

}  // namespace

std::size_t MaxHostPeers() { return kMaxNetMachines + kMaxPending + kMaxHalfOpen + 8; }

bool CHostAdmission::AdmitConnect(CEnetTransport& transport, const ENetAddress& address,
                                  int pendingFromAddress, std::uint32_t nowMs)
{
    SweepHalfOpen(transport, nowMs);
    int fromAddress = pendingFromAddress;
    for (const HalfOpen& half : m_halfOpen) {
        // A connect sent again: ENet knows it is the same.
        if (half.pPeer->address.host == address.host && half.pPeer->address.port == address.port)
            return true;
        fromAddress += half.pPeer->address.host == address.host ? 1 : 0;
    }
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

void CHostAdmission::SweepHalfOpen(CEnetTransport& transport, std::uint32_t nowMs)
{
    std::vector<HalfOpen> still;
    ENetPeer* peers = transport.Peers();
    for (std::size_t i = 0; i < transport.PeerCount(); ++i) {
        ENetPeer* peer = &peers[i];
        if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT)
            continue;
        const auto known =
            std::find_if(m_halfOpen.begin(), m_halfOpen.end(), [&](const HalfOpen& h) {
                return h.pPeer == peer && h.nConnectId == peer->connectID;
            });
        const HalfOpen half{peer, peer->connectID,
                            known == m_halfOpen.end() ? nowMs : known->nSince};
        if (nowMs - half.nSince > kHalfOpenMs)
            enet_peer_reset(peer);
        else
            still.push_back(half);
    }
    m_halfOpen = std::move(still);
}

bool CHostAdmission::RoomToJoin(std::size_t pending) { return pending < kMaxPending; }

void CHostAdmission::Refuse(HostMachine& machine, const std::string& why, std::uint32_t waitMs,
                            std::uint32_t nowMs, int dropAfterMs)
{
    machine.bRefused = true;
    if (waitMs > 0) {
        machine.strRefusal = why;
        machine.nRefuseAt = nowMs + waitMs;
        return;
    }
    if (!machine.pPeer)
        return;
    NetMessage refuse;
    refuse.eType = NetMsg::Refuse;
    refuse.strText = why;
    // Gone soon: it counts as joining from its address until then.
    SetSilenceLimit(machine.pPeer, static_cast<int>(std::min(
                                       kHelloDeadlineMs / 2,
                                       static_cast<std::uint32_t>(std::max(dropAfterMs, 1)))));
    SendNetMessage(machine.pPeer, refuse);
    enet_peer_disconnect_later(machine.pPeer, 0);
}

void CHostAdmission::Expire(std::deque<HostMachine>& machines, std::uint32_t nowMs, int dropAfterMs)
{
    const auto helloDeadline =
        std::min(kHelloDeadlineMs, static_cast<std::uint32_t>(std::max(dropAfterMs, 0)));
    for (HostMachine& machine : machines) {
        if (!machine.bWelcomed && !machine.bRefused && machine.pPeer &&
            nowMs - machine.nConnectedAt > helloDeadline) {
            // Not welcomed, it is in no lobby and no game: it is only gone.
            enet_peer_disconnect_now(machine.pPeer, 0);
            machine.pPeer = nullptr;
            machine.bRefused = true;
        }
        if (!machine.strRefusal.empty() &&
            static_cast<std::int32_t>(nowMs - machine.nRefuseAt) >= 0) {
            const std::string why = std::exchange(machine.strRefusal, {});
            Refuse(machine, why, 0, nowMs, dropAfterMs);
        }
    }
}

std::optional<CHostAdmission::Refusal> CHostAdmission::CheckPassword(std::uint32_t address,
                                                                     const std::string& given,
                                                                     const std::string& expected,
                                                                     std::uint32_t nowMs)
{
    // An address that guessed wrong too often waits for each answer, and
    // what it sends meanwhile is not checked.
    if (expected.empty())
        return std::nullopt;
    if (m_passwords.IsWaiting(address, nowMs))
        return Refusal{"too many wrong passwords: wait and try again", 0};
    if (!SecretsEqual(given, expected))
        return Refusal{"wrong password", m_passwords.Failed(address, nowMs)};
    m_passwords.Succeeded(address);
    return std::nullopt;
}
