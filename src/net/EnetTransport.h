// One ENet host and its service loop, for the hosting machine and the
// joined one alike: what ENet has (a peer connected, a message in, a peer
// gone) goes to the owner, and a listening host can show its owner every
// datagram before ENet sees it (ENet's intercept hook).
#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <string>
#include <string_view>

// What the owner of a CEnetTransport is told, on the thread that services it.
class IEnetEvents {
public:
    virtual void OnPeerConnected(ENetPeer* peer) = 0;
    // A message from `peer`; its bytes live until the call returns.
    virtual void OnPeerMessage(ENetPeer* peer, std::string_view bytes) = 0;
    virtual void OnPeerGone(ENetPeer* peer) = 0;
    // A datagram as it arrives, before ENet sees it (CEnetTransport::Datagram()):
    // 1 when ENet is not to see it.
    virtual int OnDatagram() { return 0; }

protected:
    IEnetEvents() = default;
    ~IEnetEvents() = default;
    IEnetEvents(const IEnetEvents&) = default;
    IEnetEvents& operator=(const IEnetEvents&) = default;
};

class CEnetTransport {
public:
    explicit CEnetTransport(IEnetEvents& owner);
    ~CEnetTransport();
    CEnetTransport(const CEnetTransport&) = delete;
    CEnetTransport& operator=(const CEnetTransport&) = delete;

    // An ENet host on `address` (null: any port) for up to maxPeers peers,
    // on one channel; false when the socket cannot be had.
    bool Open(const ENetAddress* address, std::size_t maxPeers);
    // Listens on UDP `port` (0: any free one) of `address` (empty: every
    // address of this machine); false, with a reason, when it cannot.
    bool Listen(const std::string& address, int port, std::size_t maxPeers, std::string& error);
    // Every datagram goes to the owner's OnDatagram() first.
    void Intercept();
    // Starts connecting to `address`: the peer, null when it cannot.
    ENetPeer* Connect(const ENetAddress& address);
    bool IsOpen() const { return m_pHost != nullptr; }

    // Waits for ENet at most timeoutMs, then hands the owner everything in.
    void Service(int timeoutMs);
    // Sends what is queued now.
    void Flush();
    // The UDP port bound; -1 when there is none.
    int BoundPort() const;
    // The peers ENet keeps.
    ENetPeer* Peers() const { return m_pHost ? m_pHost->peers : nullptr; }
    std::size_t PeerCount() const { return m_pHost ? m_pHost->peerCount : 0; }

    // The datagram being intercepted, and where it came from.
    std::string_view Datagram() const;
    const ENetAddress& DatagramFrom() const { return m_pHost->receivedAddress; }
    // A datagram of its own from the host's socket, outside ENet.
    void SendDatagram(const ENetAddress& to, std::string_view bytes);
    // A datagram that is a connect: the one command sent to no peer yet.
    static bool IsConnect(std::string_view datagram);

private:
    static int ENET_CALLBACK InterceptHook(ENetHost* host, ENetEvent* event);

    IEnetEvents& m_owner;
    ENetHost* m_pHost = nullptr;
    bool m_bIntercepting = false;
};
