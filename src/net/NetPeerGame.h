// What the hosting and the joined machine share: the lobby as last known,
// the events, this machine's persons' turns sent ahead by the input delay,
// the game agreed from the host's merged frames, and the game shown: the
// agreed one predicted ahead (Prediction.h).
#pragma once

#include "Lockstep.h"
#include "Prediction.h"
#include "NetGame.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class CNetPeerGame : public CNetGame {
public:
    CNetPeerGame(IGameView& display, SnakeServices services);

    std::vector<NetEvent> TakeEvents() override;
    bool IsSpectator() const override { return m_bSpectator; }
    int LocalMachine() const override { return m_nMachine; }
    const NetLobby& Lobby() const override { return m_lobby; }
    bool IsRunning() const override { return m_bInGame; }
    CGameSession* Session() override { return m_prediction.Session(); }
    CGameSession* AgreedSession() override { return m_lockstep.Session(); }
    const std::vector<std::uint64_t>& AgreedHashes() const override
    {
        return m_lockstep.TickHashes();
    }
    std::vector<int> LocalSlots() const override;
    void LocalTurn(int slot, int direction) override;
    int Advance(int maxTicks) override;
    bool TakeRedraw() override { return std::exchange(m_bRedraw, false); }
    std::uint32_t Rollbacks() const override { return m_prediction.Rollbacks(); }
    Replay RecordedReplay() const override { return m_lockstep.Recording(); }

protected:
    // A new game: the session set up, the first frames sent.
    void BeginGame(const NetMessage& start);
    // The game ends here, with `kind` (GameEnded, HostGone, Desync) told.
    void EndGame(NetEventKind kind, const std::string& text, std::uint32_t tick = 0);
    void AddEvent(NetEventKind kind, int machine, std::string text, std::uint32_t tick = 0);
    // Sends this machine's frames up to the next tick plus the delay.
    void SendAhead();
    // After ticks ran: the game ended, a late hash mismatch.
    void CheckAfterRun();
    // The prediction runs no further ahead of the agreed game: it waits
    // for the inputs the host has not merged yet.
    bool IsStalled() const;

    // One frame of this machine's persons' turns, for `tick`.
    virtual void SubmitFrame(std::uint32_t tick, std::vector<NetTurn> turns) = 0;
    // This machine's hash after `tick` ticks.
    virtual void SubmitHash(std::uint32_t tick, std::uint64_t hash) = 0;
    // A desync seen here: tell the others.
    virtual void ReportDesync(std::uint32_t tick) = 0;

    IGameView& m_display;
    CLockstep m_lockstep;
    CPrediction m_prediction;
    NetLobby m_lobby;
    int m_nMachine = 0;
    bool m_bSpectator = false;
    bool m_bInGame = false;
    std::uint8_t m_nGame = 0;
    std::vector<int> m_droppedMachines;

private:
    // Runs the merged frames in, then has the prediction follow them.
    void Agree();

    std::vector<NetEvent> m_events;
    std::vector<NetTurn> m_pending;
    std::uint32_t m_nNextSend = 0;
    // This machine's frames sent and not predicted yet, from the tick the
    // prediction runs next.
    std::deque<std::vector<NetTurn>> m_sent;
    std::uint32_t m_nSentFrom = 0;  // the tick of m_sent's first
    bool m_bRedraw = false;
};
