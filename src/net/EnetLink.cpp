#include "EnetLink.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

bool EnsureEnet()
{
    static std::once_flag once;
    static bool bStarted = false;
    std::call_once(once, [] {
        bStarted = enet_initialize() == 0;
        if (bStarted)
            std::atexit(enet_deinitialize);
    });
    return bStarted;
}

void SendNetMessage(ENetPeer* peer, const NetMessage& message)
{
    const std::string bytes = EncodeNetMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, 0, packet) != 0)
        enet_packet_destroy(packet);
}

void SetSilenceLimit(ENetPeer* peer, int ms)
{
    const auto limit = static_cast<enet_uint32>(ms);
    // The limit counts from the oldest unacknowledged packet; ENet pings an
    // idle peer twice a second, so a silent one is cut after `ms` either way.
    enet_peer_timeout(peer, 1000, limit, limit);
}

void LimitPackets(ENetHost* host, std::size_t maxBytes)
{
    host->maximumPacketSize = maxBytes;
    host->maximumWaitingData = 64 * maxBytes;
}

std::uint32_t NetNowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
