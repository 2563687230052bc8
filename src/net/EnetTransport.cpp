#include "EnetTransport.h"

#include "EnetLink.h"

#include <enet/protocol.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// ENet hands intercepted datagrams to a plain function: the owners, by
// their ENet host.
std::mutex g_interceptLock;
std::map<const ENetHost*, IEnetEvents*> g_intercepting;

// A catching-up spectator's frames come in the longest messages; ENet
// limits what it sends as well, and a machine's longest message is far
// shorter.
constexpr std::size_t kMaxPacketBytes = 64 * 1024;

}  // namespace

CEnetTransport::CEnetTransport(IEnetEvents& owner) : m_owner(owner) {}

CEnetTransport::~CEnetTransport()
{
    if (!m_pHost)
        return;
    if (m_bIntercepting) {
        const std::lock_guard<std::mutex> lock(g_interceptLock);
        g_intercepting.erase(m_pHost);
    }
    enet_host_destroy(m_pHost);
}

bool CEnetTransport::Open(const ENetAddress* address, std::size_t maxPeers)
{
    m_pHost = enet_host_create(address, maxPeers, 1, 0, 0);
    if (!m_pHost)
        return false;
    LimitPackets(m_pHost, kMaxPacketBytes);
    return true;
}

bool CEnetTransport::Listen(const std::string& address, int port, std::size_t maxPeers,
                            std::string& error)
{
    if (!EnsureEnet()) {
        error = "the network library did not start";
        return false;
    }
    if (port < 0 || port > 0xFFFF) {
        error = "the port is not 0..65535";
        return false;
    }
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    local.port = static_cast<enet_uint16>(port);
    if (!address.empty() && enet_address_set_host_ip(&local, address.c_str()) != 0) {
        error = "the listen address is no IPv4 address: " + address;
        return false;
    }
    if (!Open(&local, maxPeers)) {
        error = "cannot listen on UDP port " + std::to_string(port);
        return false;
    }
    return true;
}

void CEnetTransport::Intercept()
{
    if (!m_pHost || m_bIntercepting)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_interceptLock);
        g_intercepting[m_pHost] = &m_owner;
    }
    m_bIntercepting = true;
    m_pHost->intercept = InterceptHook;
}

int ENET_CALLBACK CEnetTransport::InterceptHook(ENetHost* host, ENetEvent*)
{
    IEnetEvents* owner = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_interceptLock);
        const auto found = g_intercepting.find(host);
        if (found != g_intercepting.end())
            owner = found->second;
    }
    return owner ? owner->OnDatagram() : 0;
}

ENetPeer* CEnetTransport::Connect(const ENetAddress& address)
{
    return m_pHost ? enet_host_connect(m_pHost, &address, 1, 0) : nullptr;
}

void CEnetTransport::Service(int timeoutMs)
{
    if (!m_pHost)
        return;
    ENetEvent event;
    int wait = std::max(timeoutMs, 0);
    while (enet_host_service(m_pHost, &event, static_cast<enet_uint32>(wait)) > 0) {
        wait = 0;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: m_owner.OnPeerConnected(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            m_owner.OnPeerMessage(
                event.peer, std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                             event.packet->dataLength));
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: m_owner.OnPeerGone(event.peer); break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void CEnetTransport::Flush()
{
    if (m_pHost)
        enet_host_flush(m_pHost);
}

int CEnetTransport::BoundPort() const
{
    ENetAddress bound{};
    if (!m_pHost || enet_socket_get_address(m_pHost->socket, &bound) != 0)
        return -1;
    return bound.port;
}

std::string_view CEnetTransport::Datagram() const
{
    return {reinterpret_cast<const char*>(m_pHost->receivedData), m_pHost->receivedDataLength};
}

void CEnetTransport::SendDatagram(const ENetAddress& to, std::string_view bytes)
{
    ENetBuffer buffer;
    // ENet's buffer is not const; the socket only reads it.
    buffer.data = const_cast<char*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(m_pHost->socket, &to, &buffer, 1);
}

bool CEnetTransport::IsConnect(std::string_view datagram)
{
    if (datagram.size() < sizeof(ENetProtocolHeader))
        return false;
    const auto peerId = static_cast<unsigned>(static_cast<unsigned char>(datagram[0]) << 8U |
                                              static_cast<unsigned char>(datagram[1]));
    return (peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}
