// The program's own play options, beside the four settings: kept in a group
// of their own in the settings file, all off but the pause keys unless the
// player turns them on.
#pragma once

struct GameOptions {
    bool bTurnQueue = false;  // quick turns are kept, one per tick (TurnQueue.h)
    bool bCountdown = false;  // 3, 2, 1 over the board before a game's first tick
    bool bPauseKeys = true;   // Space, P and Esc pause and resume like F5

    bool operator==(const GameOptions&) const = default;
};
