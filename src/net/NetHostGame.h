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

#include "NetPeerGame.h"
#include "PasswordGuard.h"
#include "RateLimit.h"

#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CNetHostGame : public CNetPeerGame {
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
    std::uint32_t LateTurns() const override { return m_nLateTurns; }
    void Leave() override;
    int Port() const override;

    // The answer to a discovery query, as it stands.
    NetMessage DiscoveryAnswer() const;
    // A datagram as it arrives, before ENet sees it (ENet's intercept
    // hook): a discovery query answered, a connect kept out; 1 when ENet
    // is not to see it.
    int OnDatagram();

private:
    // The time of day the game reads: the options' clock or the system's.
    std::time_t ReadClock() const
    {
        return m_options.clock ? m_options.clock() : std::time(nullptr);
    }

    // A joined (or joining) machine as the host keeps it.
    struct Machine {
        ENetPeer* pPeer = nullptr;  // null once gone
        int nId = 0;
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
        // In the game running: playing (holds a slot), dropped from it.
        bool bPlaying = false;
        bool bDropped = false;
        std::uint32_t nNextInput = 0;  // the tick its next frame is for
        // Its frames not merged yet, for the ticks up to nNextInput.
        std::deque<std::vector<NetTurn>> inputs;
        // Behind the game: ticks were merged without its frames, which are
        // merged late as they come.
        bool bLate = false;
        std::uint32_t nLastHash = 0;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> hashes;  // not compared yet
    };

    Machine* Find(const ENetPeer* peer);
    void OnReceive(Machine& machine, std::string_view bytes);
    void OnHello(Machine& machine, const NetMessage& hello);
    void OnInput(Machine& machine, const NetMessage& input);
    void OnHash(Machine& machine, const NetMessage& hash);
    // Refuses at once, or after waitMs.
    void Refuse(Machine& machine, const std::string& why, std::uint32_t waitMs = 0);
    // A machine that broke the protocol: cut at once, dropped.
    void Cut(Machine& machine, const std::string& why);
    // A machine gone: out of the lobby, or dropped from the game.
    void Drop(Machine& machine, const std::string& why);
    void Prune();
    // A connect from `address`: false when it is kept out.
    bool AdmitConnect(const ENetAddress& address);
    // Keeps the list of half-open peers; those past the deadline go.
    void SweepHalfOpen(std::uint32_t now);
    bool IsPending(const Machine& machine) const;
    // The lowest machine id no machine holds and the game running does not
    // name; 0 when there is none.
    int FreeId() const;

    void RebuildLobby();
    void SendLobby();
    void Send(Machine& machine, const NetMessage& message);
    void Broadcast(const NetMessage& message);
    void CatchUp(Machine& spectator);

    void Merge();
    // The next tick's merge has waited long enough for the machines
    // behind: the others would feel it.
    bool HoldIsOver(std::uint32_t now);
    void CompareHashes();
    void Desync(std::uint32_t tick);
    void Periodic();
    int RoundTrip(const Machine& machine) const;
    int WantedDelay() const;
    void NoteGameOver();

    void SubmitFrame(std::uint32_t tick, std::vector<NetTurn> turns) override;
    void SubmitHash(std::uint32_t tick, std::uint64_t hash) override;
    void ReportDesync(std::uint32_t tick) override;

    NetHostOptions m_options;
    ENetHost* m_pHost = nullptr;
    std::deque<Machine> m_machines;  // in join order
    bool m_bLeft = false;
    // Peers whose connect ENet acknowledged and that have not confirmed:
    // the peer, its connect id, since when.
    struct HalfOpen {
        ENetPeer* pPeer = nullptr;
        std::uint32_t nConnectId = 0;
        std::uint32_t nSince = 0;
    };
    std::vector<HalfOpen> m_halfOpen;
    CPasswordGuard m_passwords;
    CRateLimit m_answers;
    // The game running: the host's own frames from the next merged tick on,
    // the next tick to merge, merging on until the game ends here.
    std::deque<std::vector<NetTurn>> m_ownFrames;
    std::uint32_t m_nMerged = 0;
    std::vector<std::uint32_t> m_ownAt;  // when this machine gave its frame for each tick
    bool m_bHolding = false;             // the next tick waits for a machine
    std::uint32_t m_nHeldSince = 0;
    bool m_bAtReach = false;  // the host's prediction went as far as it goes
    std::uint32_t m_nAtReachSince = 0;
    std::uint32_t m_nLateTurns = 0;
    std::uint8_t m_nHandovers = 0;  // for the next tick merged: slots the computer plays
    bool m_bMerging = false;
    int m_nDelay = 1;
    NetMessage m_start;
    std::vector<NetMessage> m_drops;
    std::uint32_t m_nLastPeriodic = 0;
    std::uint32_t m_nLastLobbySent = 0;
    std::vector<int> m_sentRoundTrips;
};
