// A machine that joined a host: it says hello, follows the host's lobby,
// runs the host's merged ticks, sends its persons' frames and its state
// hashes, and treats anything malformed from the host as the host gone.
#pragma once

#include "EnetTransport.h"
#include "NetPeerGame.h"

#include <enet/enet.h>

#include <string>

class CNetClientGame : public CNetPeerGame, private IEnetEvents {
public:
    CNetClientGame(NetJoinOptions options, IGameView& display);
    ~CNetClientGame() override;
    CNetClientGame(const CNetClientGame&) = delete;
    CNetClientGame& operator=(const CNetClientGame&) = delete;

    // Starts connecting; false, with a reason, when the address is bad.
    bool Open(std::string& error);

    void Service(int timeoutMs) override;
    bool IsHost() const override { return false; }
    bool Start() override { return false; }
    NetLink SlotLink(int slot) const override;
    void Leave() override;
    int Port() const override { return m_options.nPort; }

private:
    void OnPeerConnected(ENetPeer* peer) override;
    void OnPeerMessage(ENetPeer* peer, std::string_view bytes) override;
    void OnPeerGone(ENetPeer* peer) override;
    void OnReceive(std::string_view bytes);
    // The host is gone (or broke the protocol): the game ends here.
    // A clock reading a replay can hold (Replay.h).
    static bool IsReplayClock(std::int64_t seconds);
    void HostGone(const std::string& why);
    void Send(const NetMessage& message);

    void SubmitFrame(std::uint32_t tick, std::vector<NetTurn> turns) override;
    void SubmitHash(std::uint32_t tick, std::uint64_t hash) override;
    void ReportDesync(std::uint32_t tick) override;

    NetJoinOptions m_options;
    CEnetTransport m_transport;
    ENetPeer* m_pPeer = nullptr;  // the host; null once gone
    bool m_bWelcomed = false;
    bool m_bClosed = false;
};
