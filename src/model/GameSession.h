// One game core driven by inputs. The session holds the game play, its own
// board, the random source and the clock reading; every input reaches the
// game through Apply, stamped with the tick it comes before, and every tick
// through Tick. What the game does collects in Events(), in order, until
// its driver takes or clears them. It records what a replay needs
// (Replay.h) and reports a hash of the game's state.
#pragma once

#include "GameEvent.h"
#include "GameInput.h"
#include "GamePlay.h"
#include "Random.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

// A change of the clock's reading, seen by the tick it happened before.
struct ClockChange {
    std::uint32_t nTick = 0;
    std::int64_t nTime = 0;
    bool operator==(const ClockChange&) const = default;
};

class CGameSession {
public:
    // clock: the time of day, read once per tick and at a start (a replay
    // gives the recorded one); services: the snakes' cue output.
    explicit CGameSession(std::function<std::time_t()> clock, SnakeServices services = {});
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    CGamePlay& Game() { return m_game; }
    const CGamePlay& Game() const { return m_game; }
    CBoard& Board() { return m_board; }

    // The one door for inputs; stamped with the tick about to run. A start
    // sets up a new game from the game's settings and starts the timer; a
    // stop ends it; pause and resume stop and restart the timer. A turn
    // turns that player's snake, as a key does (a snake that has no
    // direction yet says so in a message). A handover has a person's
    // snake played by the computer rule from the next tick on: its crash
    // no longer ends the game.
    void Apply(GameInput input);
    // One tick of a running game.
    void Tick();
    // Ticks run since the last start.
    std::uint32_t TickCount() const { return m_nTick; }

    // What the game did since the events were last taken or cleared.
    const GameEvents& Events() const { return m_game.Events(); }
    GameEvents TakeEvents() { return std::exchange(m_game.Events(), {}); }
    void ClearEvents() { m_game.Events().clear(); }
    bool IsPaused() const { return m_bPaused; }

    CRandom& Random() { return m_random; }

    // Becomes the game `other` plays, tick for tick: its board, random
    // state, clock reading, tick count, play and record. No event comes of
    // it: the view shows the game anew. Names and services stay.
    void CopyPlayFrom(const CGameSession& other);

    // What this game's replay needs: the random state and the clock at its
    // start, the inputs and the clock changes since. Cleared at each start.
    std::uint32_t StartRandomState() const { return m_nStartRandom; }
    std::int64_t StartTime() const { return m_nStartTime; }
    // Who played each snake at the start (PersonPlayer, ComputerPlayer):
    // a handover changes the snake's type, not the game's start.
    const std::array<int, kMaxPlayers>& StartTypes() const { return m_startTypes; }
    const std::vector<GameInput>& Inputs() const { return m_inputs; }
    const std::vector<ClockChange>& ClockChanges() const { return m_clockChanges; }

    // A 64-bit hash of the game's state: board cells inside the walls, the
    // snakes taking part and their scores, food, level, the food's time and
    // the random state.
    std::uint64_t StateHash();

private:
    // Reads the clock for the tick about to run, recording a change.
    std::time_t ReadClock();

    std::function<std::time_t()> m_clock;
    CBoard m_board;
    CRandom m_random;
    CGamePlay m_game;
    std::uint32_t m_nTick = 0;
    bool m_bPaused = false;
    std::time_t m_tNow = 0;
    bool m_bClockRead = false;
    std::uint32_t m_nStartRandom = 1;
    std::int64_t m_nStartTime = 0;
    std::array<int, kMaxPlayers> m_startTypes{};
    std::vector<GameInput> m_inputs;
    std::vector<ClockChange> m_clockChanges;
};
