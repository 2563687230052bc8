// The hosting machine: it listens, checks each joining machine (protocol
// version, password, room), gives the slots, starts the game, merges every
// playing machine's frames into one stream of ticks that it sends to all,
// compares the state hashes, decides drops and the input delay, and answers
// discovery queries on its own port.
//
// What a hostile network cannot do to it: joining machines are limited per
// address and in all, half-open ones (a connect never completed, say from
// a spoofed address) wait a second at most and make room for newer ones;
// wrong passwords from an address are answered ever more slowly; a playing
// machine that falls behind the game has its turns merged late, and far
// behind is dropped, the computer playing its snakes on; discovery answers
// are few per address and in all, and never larger than the query.
#pragma once

#include "EnetTransport.h"
#include "FrameMerger.h"
#include "HostAdmission.h"
#include "HostLobby.h"
#include "LanAnswer.h"
#include "NetPeerGame.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CNetHostGame : public CNetPeerGame, private IEnetEvents {
public:
    CNetHostGame(NetHostOptions options, IGameView& display);
    ~CNetHostGame() override;
    CNetHostGame(const CNetHostGame&) = delete;
    CNetHostGame& operator=(const CNetHostGame&) = delete;

    // Listens; false, with a reason, when it cannot.
    bool Open(std::string& error);

    void Service(int timeoutMs) override;
    bool IsHost() const override { return true; }
    bool Start() override;
    NetLink SlotLink(int slot) const override;
    int Advance(int maxTicks) override;
    std::uint32_t LateTurns() const override { return m_merger.LateTurns(); }
    void Leave() override;
    int Port() const override;

    // The answer to a discovery query, as it stands.
    NetMessage DiscoveryAnswer() const;
    // A datagram as it arrives, before ENet sees it (ENet's intercept
    // hook): a discovery query answered, a connect kept out; 1 when ENet
    // is not to see it.
    int OnDatagram() override;

private:
    // The time of day the game reads: the options' clock or the system's.
    std::time_t ReadClock() const
    {
        return m_options.clock ? m_options.clock() : std::time(nullptr);
    }

    void OnPeerConnected(ENetPeer* peer) override;
    void OnPeerMessage(ENetPeer* peer, std::string_view bytes) override;
    void OnPeerGone(ENetPeer* peer) override;

    void OnReceive(HostMachine& machine, std::string_view bytes);
    void OnHello(HostMachine& machine, const NetMessage& hello);
    void OnInput(HostMachine& machine, const NetMessage& input);
    void OnHash(HostMachine& machine, const NetMessage& hash);
    void OnPong(HostMachine& machine, const NetMessage& pong);
    // Refuses at once, or after waitMs.
    void Refuse(HostMachine& machine, const std::string& why, std::uint32_t waitMs = 0);
    // A machine that broke the protocol: cut at once, dropped.
    void Cut(HostMachine& machine, const std::string& why);
    // A machine gone: out of the lobby, or dropped from the game.
    void Drop(HostMachine& machine, const std::string& why);
    void Prune();
    // A player the merge goes on without.
    bool IsDropped(const HostMachine& machine) const;

    void RebuildLobby();
    void SendLobby();
    void Send(HostMachine& machine, const NetMessage& message);
    void Broadcast(const NetMessage& message);
    void CatchUp(HostMachine& spectator);

    void Merge();
    void CompareHashes();
    void Desync(std::uint32_t tick);
    void Periodic();
    // The game's tick interval now; before a game, the settings'.
    int Interval() const;
    int WantedDelay() const;
    void NoteGameOver();

    void SubmitFrame(std::uint32_t tick, std::vector<NetTurn> turns) override;
    void SubmitHash(std::uint32_t tick, std::uint64_t hash) override;
    void ReportDesync(std::uint32_t tick) override;

    NetHostOptions m_options;
    CEnetTransport m_transport;
    CHostLobby m_seats;
    CHostAdmission m_admission;
    CLanAnswer m_lan;
    CFrameMerger m_merger;
    bool m_bLeft = false;
    // The game running: its start, for a late spectator, and its drops.
    NetMessage m_start;
    std::vector<NetMessage> m_drops;
    std::uint32_t m_nLastPeriodic = 0;
    std::uint32_t m_nLastLobbySent = 0;
};
