// What the game play needs from its surroundings: drawing, timer, waiting,
// clock and random numbers. The game window supplies it; tests record it.
#pragma once

#include "Board.h"

#include <ctime>
#include <string>

class IGameHost {
public:
    virtual ~IGameHost() = default;

    virtual void DrawHead(int x, int y, const CBoardCell& cell) = 0;
    virtual void EraseCell(int x, int y) = 0;
    virtual void DrawFood(int x, int y) = 0;
    virtual void DrawScorePanel(int player, const CBoardCell& cell, int score) = 0;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowLink(const std::string& text, bool highlighted) = 0;

    // Starts the tick timer, replacing a running one.
    virtual void SetTickTimer(int intervalMs) = 0;
    virtual void KillTickTimer() = 0;
    // Blocks the game for `ms` milliseconds, the screen showing what was drawn.
    virtual void Wait(int ms) = 0;
    virtual std::time_t Now() = 0;
    // An integer 0..32767.
    virtual int Rand() = 0;
};
