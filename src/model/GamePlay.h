// The game itself: setting up, the food, one tick, scoring and levels.
#pragma once

#include "Board.h"
#include "GameEvent.h"
#include "GameSettings.h"
#include "Random.h"
#include "Snake.h"

#include <array>
#include <ctime>
#include <functional>
#include <memory>

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

constexpr int kMaxPlayers = 4;
constexpr int kFoodTimeoutSeconds = 20;
constexpr int kLevelPauseMs = 1600;

class CGamePlay {
public:
    // The snakes play on `board`; the food's places come from `random`, the
    // time of day from `clock`; `services` play the snakes' cues. What the
    // game does goes to Events(), in order.
    CGamePlay(CBoard& board, CRandom& random, std::function<std::time_t()> clock,
              SnakeServices services = {});
    CGamePlay(const CGamePlay&) = delete;
    CGamePlay& operator=(const CGamePlay&) = delete;

    void NewGame();
    void PlaceFood();
    void Tick();
    void AddFoodPoints(int& score);
    void ChangeLevel(int interval);
    // Takes the play of `other` (a game on a board of its own, whose board
    // has been copied to this one): the level, the food, the snakes' places,
    // scores and directions, its state and link. The players' names and
    // profiles, the settings and the services stay this game's.
    void CopyPlayFrom(const CGamePlay& other);

    CSnake& Snake(int player) { return *m_snakes[player - 1]; }
    const CSnake& Snake(int player) const { return *m_snakes[player - 1]; }
    CBoard& Board() { return m_board; }
    const CBoard& Board() const { return m_board; }

    // What the game did since they were last cleared, in order.
    GameEvents& Events() { return m_events; }
    const GameEvents& Events() const { return m_events; }
    // Adds an event.
    void Emit(const GameEvent& event) { m_events.push_back(event); }

    // Points every surviving snake gets when another goes out, by interval.
    static int DeathPoints(int interval);

    GameSettings m_settings;
    int m_nCurInterval = 0;
    // The game's state and the player it names (the one whose crash ended
    // the game), and what its link offers.
    GameState m_eState = GameState::None;
    int m_nStatePlayer = 0;
    LinkAction m_eLink = LinkAction::None;
    std::array<std::unique_ptr<CSnake>, kMaxPlayers> m_snakes;
    int m_nFoodX = 0;
    int m_nFoodY = 0;
    std::time_t m_tFoodTime = 0;
    bool m_bRunning = false;

private:
    // Takes the snake of `player` out; true when that ended the game.
    bool SnakeOut(int player);
    // Sounds `cue` of `player`'s snake, when the game's sound is on.
    void Cue(int player, int cue);
    void ShowState(GameState state, int player = 0);

    CBoard& m_board;
    CRandom& m_random;
    std::function<std::time_t()> m_clock;
    SnakeServices m_services;
    GameEvents m_events;
};
