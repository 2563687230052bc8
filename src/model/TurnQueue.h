// Turns as the players press them. Without the queue a turn goes to the
// game at once, and a second one within a tick replaces the first, as the
// game has always done. With it, a player's first turn since the last tick
// goes at once and up to three more wait, one going to the game after each
// tick; a turn into the reverse of the last one pressed, or the same again,
// is dropped at once, so the queue never holds a way into the snake itself.
#pragma once

#include "GameSession.h"

#include <array>
#include <deque>

class CTurnQueue {
public:
    static constexpr std::size_t kMaxWaiting = 3;

    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }

    // A turn of `player` (1..4) into `direction`, for `session`.
    void Press(CGameSession& session, int player, int direction);
    // After each tick: every player's next waiting turn goes to the game.
    void AfterTick(CGameSession& session);
    // Forgets every waiting turn (a new game, a stop).
    void Clear();
    std::size_t Waiting(int player) const { return m_players[player - 1].waiting.size(); }

private:
    struct Player {
        std::deque<int> waiting;
        bool bTurnedThisTick = false;
        int nLast = -1;  // the last turn that went to the game this tick
    };

    static void Turn(CGameSession& session, int player, int direction);

    bool m_bEnabled = false;
    std::array<Player, kMaxPlayers> m_players{};
};
