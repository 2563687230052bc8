// The game itself: setting up, the food, one tick, scoring and levels.
#pragma once

#include "Board.h"
#include "GameHost.h"
#include "GameSettings.h"
#include "Snake.h"
#include "StringTable.h"

#include <array>
#include <ctime>
#include <memory>
#include <string>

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
    // The snakes play on `board` with `services` (their cues and message).
    CGamePlay(IGameHost& host, CBoard& board, SnakeServices services = {});
    CGamePlay(const CGamePlay&) = delete;
    CGamePlay& operator=(const CGamePlay&) = delete;

    void NewGame();
    void PlaceFood();
    void Tick();
    void AddFoodPoints(int& score);
    void ChangeLevel(int interval);
    // Takes the play of `other` (a game on a board of its own, whose board
    // has been copied to this one): the level, the food, the snakes' places,
    // scores and directions, and the state texts. The players' names and
    // profiles, the settings and the services stay this game's.
    void CopyPlayFrom(const CGamePlay& other);

    CSnake& Snake(int player) { return *m_snakes[player - 1]; }
    const CSnake& Snake(int player) const { return *m_snakes[player - 1]; }
    CBoard& Board() { return m_board; }
    const CBoard& Board() const { return m_board; }

    // Points every surviving snake gets when another goes out, by interval.
    static int DeathPoints(int interval);

    GameSettings m_settings;
    int m_nCurInterval = 0;
    std::string m_strLink;
    // What the link offers when the score cannot go to the table.
    std::string m_strHomePage = res::LoadString(res::IDS_HOMEPAGE);
    std::string m_strStatus;
    std::array<std::unique_ptr<CSnake>, kMaxPlayers> m_snakes;
    int m_nFoodX = 0;
    int m_nFoodY = 0;
    std::time_t m_tFoodTime = 0;
    bool m_bRunning = false;

private:
    // Takes the snake of `player` out; true when that ended the game.
    bool SnakeOut(int player);

    IGameHost& m_host;
    CBoard& m_board;
    SnakeServices m_services;
};
