// The game as every machine runs it: a session set up from the host's start
// (settings, player types, random state, start time), then the host's
// merged frames run in order, each tick with the clock reading the host
// gave it, as a replay is played. It keeps this machine's state hashes and
// compares them with the host's.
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
    // The session draws on `display` and plays the snakes' cues through
    // `services`.
    CLockstep(IGameHost& display, SnakeServices services);

    // A new game from the host's start message: the session set up and
    // started, no frame in yet.
    void Begin(const NetMessage& start);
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

    // The hashes of ticks run since the last call: (tick count, hash).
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
    IGameHost& m_display;
    SnakeServices m_services;
    std::unique_ptr<CGameSession> m_pSession;
    std::int64_t m_nClock = 0;
    bool m_bStopped = false;
    std::vector<NetFrame> m_frames;
    std::uint32_t m_nNext = 0;
    int m_nDelay = 1;
    std::vector<std::uint64_t> m_hashes;  // after kNetHashEvery, 2 * kNetHashEvery, ... ticks
    std::size_t m_nHashesTaken = 0;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> m_awaited;  // others' hashes, ahead of us
    bool m_bLateMismatch = false;
};
