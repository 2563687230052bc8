// A machine of the test's own making that speaks ENet to a host directly,
// for the cases no real machine would send.
#pragma once

#include "EnetLink.h"
#include "NetMessages.h"

#include <enet/enet.h>

#include <algorithm>
#include <string>
#include <vector>

class CRawPeer {
public:
    // From `from`, a loopback address (127.0.0.0/8) other than 127.0.0.1
    // when a test wants the host to see another machine.
    explicit CRawPeer(int port, const char* from = nullptr)
    {
        EnsureEnet();
        ENetAddress local{};
        if (from)
            enet_address_set_host_ip(&local, from);
        m_pHost = enet_host_create(from ? &local : nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        m_pPeer = enet_host_connect(m_pHost, &address, 1, 0);
    }
    ~CRawPeer() { enet_host_destroy(m_pHost); }
    CRawPeer(const CRawPeer&) = delete;
    CRawPeer& operator=(const CRawPeer&) = delete;

    void Service()
    {
        ENetEvent event;
        while (enet_host_service(m_pHost, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                bConnected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                bCut = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                NetMessage message;
                if (ParseNetMessage({reinterpret_cast<const char*>(event.packet->data),
                                     event.packet->dataLength},
                                    message) == NetParse::Ok)
                    received.push_back(message);
                enet_packet_destroy(event.packet);
            }
        }
    }
    // Sends what is queued (a connect, first) without reading anything.
    void Flush() { enet_host_flush(m_pHost); }
    void Send(const std::string& bytes)
    {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // A peer the host has cut takes no more: the packet stays ours.
        if (packet != nullptr && enet_peer_send(m_pPeer, 0, packet) != 0)
            enet_packet_destroy(packet);
        enet_host_flush(m_pHost);
    }
    bool Got(NetMsg type) const
    {
        return std::any_of(received.begin(), received.end(),
                           [type](const NetMessage& m) { return m.eType == type; });
    }

    bool bConnected = false;
    bool bCut = false;
    std::vector<NetMessage> received;

private:
    ENetHost* m_pHost = nullptr;
    ENetPeer* m_pPeer = nullptr;
};
