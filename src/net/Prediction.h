// The game as this machine shows it: the agreed game (CLockstep) run on by
// the ticks whose merged frames are not in yet, predicted from what is
// known here: this machine's own persons' turns, no turn from the others'
// persons but the one that saves a snake from running into something, the
// last clock reading the host gave. So a person's turn shows on the
// next tick, however far away the host is. Every predicted tick's state
// hash is kept; once the agreed game has run that tick, the two hashes are
// compared, and on a difference the shown game takes over the agreed one's
// play and runs the predicted ticks beyond it again, silently, to be drawn
// anew (rollback).
#pragma once

#include "GameSession.h"
#include "Lockstep.h"
#include "NetMessages.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// How far the game shown runs ahead of the agreed one: a round trip to the
// host and a resent packet, at the game's speeds.
constexpr std::uint32_t kMostPredictedTicks = 12;
// How far a guess for another machine's person looks for room.
constexpr int kGuessLook = 40;

class CPrediction {
public:
    // The game shown goes to `display`, its cues through `services`;
    // ticks run again after a rollback show nothing.
    CPrediction(IGameView& display, SnakeServices services);
    ~CPrediction();
    CPrediction(const CPrediction&) = delete;
    CPrediction& operator=(const CPrediction&) = delete;

    // A new game from the host's start message, started on the display;
    // this machine's persons play `localSlots`.
    void Begin(const NetMessage& start, const std::vector<int>& localSlots);
    // Ends the game shown (a stop, the host gone, a desync).
    void Stop();

    CGameSession* Session() { return m_pSession.get(); }
    const CGameSession* Session() const { return m_pSession.get(); }
    // The next tick to show: the ticks shown so far.
    std::uint32_t NextTick() const { return m_nNext; }
    bool IsRunning() const;

    // Runs the next tick with this machine's `own` turns for it; the turns
    // and the clock of `agreed`'s frame for it when that is in already.
    // False when the game shown is over, and when a predicted tick would
    // end it: a game over is shown once the agreed game has come to it.
    bool Run(const CLockstep& agreed, const std::vector<NetTurn>& own);
    // Compares the predicted ticks `agreed` has run since with its hashes;
    // on a difference (or when `agreed` is ahead) takes over its play and
    // runs the predicted ticks beyond it again. True when that happened:
    // the display must draw the game anew.
    bool Follow(const CLockstep& agreed);
    // Rollbacks so far, for the benchmark.
    std::uint32_t Rollbacks() const { return m_nRollbacks; }

private:
    // A predicted tick, not yet compared with the agreed game.
    struct Predicted {
        std::vector<NetTurn> own;  // this machine's turns
        std::int64_t nClock = 0;
        std::uint64_t nHash = 0;  // after the tick
    };

    // Runs a tick with `turns`, `own` of them this machine's, after the
    // `handovers` of the agreed frame (NetFrame).
    void Tick(const std::vector<NetTurn>& turns, std::int64_t clock,
              const std::vector<NetTurn>& own, std::uint8_t handovers = 0);
    // `own` and the turns guessed for the others' persons.
    std::vector<NetTurn> Guess(const std::vector<NetTurn>& own);
    // Whether the tick would end the game shown, tried on a copy.
    bool WouldEnd(const std::vector<NetTurn>& turns, std::int64_t clock);
    // Runs the agreed ticks the game shown has not, up to the agreed
    // game's end; false when the game shown then differs from it.
    bool RunAgreedEnd(const CLockstep& agreed);
    void TakeOver(const CLockstep& agreed);
    // Hands the game shown's events to the display, or drops them while
    // predicted ticks run again: they were shown once already.
    void Show();

    IGameView& m_display;
    SnakeServices m_services;
    bool m_bQuiet = false;
    std::unique_ptr<CGameSession> m_pSession;
    std::int64_t m_nClock = 0;
    std::unique_ptr<CGameSession> m_pTrial;
    std::int64_t m_nTrialClock = 0;
    std::uint32_t m_nNext = 0;
    bool m_bStopped = false;
    std::deque<Predicted> m_predicted;  // the ticks from m_nNext - size() on
    std::uint32_t m_nRollbacks = 0;
    std::array<bool, kMaxPlayers> m_others{};  // persons playing elsewhere, by slot
};
