// The hosting machine: it listens, checks each joining machine (protocol
// version, password, room), gives the slots, starts the game, merges every
// playing machine's frames into one stream of ticks that it sends to all,
// compares the state hashes, decides drops and the input delay, and answers
// discovery queries on its own port.
#pragma once

#include "NetPeerGame.h"

#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CNetHostGame : public CNetPeerGame {
public:
    CNetHostGame(NetHostOptions options, IGameHost& display);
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
    void Leave() override;
    int Port() const override;

    // The answer to a discovery query, as it stands.
    NetMessage DiscoveryAnswer() const;

private:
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
        std::vector<int> roundTrips;  // the last few, ms
        // In the game running: playing (holds a slot), dropped from it.
        bool bPlaying = false;
        bool bDropped = false;
        std::uint32_t nNextInput = 0;             // the tick its next frame is for
        std::uint32_t nLastInputAt = 0;           // when its last frame came
        std::deque<std::vector<NetTurn>> inputs;  // its frames from the next merged tick on
        std::uint32_t nLastHash = 0;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> hashes;  // not compared yet
    };

    Machine* Find(const ENetPeer* peer);
    void OnReceive(Machine& machine, std::string_view bytes);
    void OnHello(Machine& machine, const NetMessage& hello);
    void OnInput(Machine& machine, const NetMessage& input);
    void OnHash(Machine& machine, const NetMessage& hash);
    void Refuse(Machine& machine, const std::string& why);
    // A machine that broke the protocol: cut at once, dropped.
    void Cut(Machine& machine, const std::string& why);
    // A machine gone: out of the lobby, or dropped from the game.
    void Drop(Machine& machine, const std::string& why);
    void Prune();

    void RebuildLobby();
    void SendLobby();
    void Send(Machine& machine, const NetMessage& message);
    void Broadcast(const NetMessage& message);
    void CatchUp(Machine& spectator);

    void Merge();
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
    int m_nNextId = 1;
    bool m_bLeft = false;
    // The game running: the host's own frames from the next merged tick on,
    // the next tick to merge, merging on until the game ends here.
    std::deque<std::vector<NetTurn>> m_ownFrames;
    std::uint32_t m_nMerged = 0;
    bool m_bMerging = false;
    int m_nDelay = 1;
    NetMessage m_start;
    std::vector<NetMessage> m_drops;
    std::uint32_t m_nLastPeriodic = 0;
    std::uint32_t m_nLastLobbySent = 0;
    std::vector<int> m_sentRoundTrips;
};
