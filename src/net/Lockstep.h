// The game as every machine runs it: a session set up from the host's start
// (settings, player types, random state, start time), then the host's
// merged frames run in order, each tick with the clock reading the host
// gave it, as a replay is played. It shows nothing and plays no sound: the
// window shows the prediction (Prediction.h), which follows this game. It
// keeps this machine's state hashes and compares them with the host's.
#pragma once

#include "GameSession.h"
#include "NetMessages.h"
#include "Replay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CLockstep {
public:
    CLockstep();

    // A new game from the host's start message: the session set up and
    // started, no frame in yet.
    void Begin(const NetMessage& start);
    // Sets `session` up for the game `start` begins, without starting it;
    // `clock` is what the session's clock will read.
    static void SetUp(CGameSession& session, const NetMessage& start, std::int64_t& clock);
    // A frame's inputs into `session`, before its tick: the handovers, then
    // the turns.
    static void ApplyFrame(CGameSession& session, const NetFrame& frame);
    // Appends frames from `first`; false when they do not follow the last.
    bool AddFrames(std::uint32_t first, const std::vector<NetFrame>& frames);
    // Runs at most maxTicks ticks whose frames are in; the number run.
    int Run(int maxTicks);
    // Ends the game here (a stop, the host gone, a desync).
    void Stop();

    bool HasGame() const { return m_pSession != nullptr; }
    CGameSession* Session() { return m_pSession.get(); }
    const CGameSession* Session() const { return m_pSession.get(); }
    // The game started and neither ended nor stopped.
    bool IsRunning() const;
    // The next tick to run (ticks run so far) and the frames in.
    std::uint32_t NextTick() const { return m_nNext; }
    std::uint32_t FramesIn() const { return static_cast<std::uint32_t>(m_frames.size()); }
    const std::vector<NetFrame>& Frames() const { return m_frames; }
    // The host's last frame in stops the game: it ends there, host or not.
    bool StopIsIn() const { return !m_frames.empty() && m_frames.back().bStop; }
    // The input delay of the last tick run (the start's before the first).
    int Delay() const { return m_nDelay; }

    // The state hash after each tick run: [t - 1] after tick t.
    const std::vector<std::uint64_t>& TickHashes() const { return m_tickHashes; }
    // The hashes of ticks run since the last call, every kNetHashEvery
    // ticks: (tick count, hash).
    std::vector<std::pair<std::uint32_t, std::uint64_t>> TakeNewHashes();
    // This machine's hash after `tick` ticks, once run.
    std::optional<std::uint64_t> HashAt(std::uint32_t tick) const;
    // Another machine's hash after `tick` ticks; true when it is known to
    // differ from this machine's (now, or when that tick runs).
    bool CheckHash(std::uint32_t tick, std::uint64_t hash);
    // A hash given by CheckHash for a tick not run yet differed when it ran.
    bool TakeLateMismatch();

    Replay Recording() const;

private:
    std::unique_ptr<CGameSession> m_pSession;
    std::int64_t m_nClock = 0;
    bool m_bStopped = false;
    std::vector<NetFrame> m_frames;
    std::uint32_t m_nNext = 0;
    int m_nDelay = 1;
    std::vector<std::uint64_t> m_tickHashes;
    std::uint32_t m_nHashesTaken = 0;                                // ticks whose hashes went out
    std::vector<std::pair<std::uint32_t, std::uint64_t>> m_awaited;  // others' hashes, ahead of us
    bool m_bLateMismatch = false;
};
