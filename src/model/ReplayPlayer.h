// A replay played again, tick by tick: a session of its own set up as the
// game was (settings, player types, random state, clock), the recorded inputs
// applied before the ticks they were stamped with, the clock moved where it
// moved. The window steps it with its timer; a check steps it to the end.
#pragma once

#include "GameSession.h"
#include "Replay.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CReplayPlayer {
public:
    // Plays the snakes' cues through `services`; the replay is copied. What
    // the game does collects in the session's events.
    explicit CReplayPlayer(Replay replay, SnakeServices services = {});
    CReplayPlayer(const CReplayPlayer&) = delete;
    CReplayPlayer& operator=(const CReplayPlayer&) = delete;

    // Applies the inputs before the first tick: the start, which sets up
    // the game and starts its timer.
    void Start();
    // One tick, then the inputs stamped for the next. False, with a reason,
    // when the replay ticks where its game does not run.
    bool Step(std::string& error);
    // Every recorded tick has run.
    bool IsDone() const { return m_nTick >= m_replay.nTicks; }

    // The player whose crash ended the game in a tick, or 0.
    int EndedBy() const { return m_nEndedBy; }
    // By input: whether it changed nothing the game keeps (ReplayResult).
    const std::vector<bool>& IdleInputs() const { return m_idle; }
    std::size_t IdleClockChanges() const { return m_nIdleClockChanges; }

    const Replay& Recording() const { return m_replay; }
    CGameSession& Session() { return m_session; }
    const CGameSession& Session() const { return m_session; }

private:
    void ApplyInputs(std::uint32_t tick);

    Replay m_replay;
    std::int64_t m_nNow;
    CGameSession m_session;
    std::uint32_t m_nTick = 0;
    std::size_t m_nNextInput = 0;
    std::size_t m_nNextChange = 0;
    int m_nEndedBy = 0;
    std::vector<bool> m_idle;
    std::size_t m_nIdleClockChanges = 0;
};
