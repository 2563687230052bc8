// Move codes and the one-cell step they make.
#pragma once

enum Direction : int {
    DirLeft = 0,   // x - 1
    DirRight = 1,  // x + 1
    DirUp = 2,     // y - 1
    DirDown = 3,   // y + 1
    DirNone = 4,   // stored in cells that no move has entered or left
};

// Moves (x, y) one cell in `direction`; false (and no change) for codes other than 0..3.
inline bool Step(int& x, int& y, int direction)
{
    switch (direction) {
    case DirLeft: --x; return true;
    case DirRight: ++x; return true;
    case DirUp: --y; return true;
    case DirDown: ++y; return true;
    default: return false;
    }
}

// 0 <-> 1, 2 <-> 3; any other code is returned unchanged.
inline int Opposite(int direction)
{
    return (direction >= DirLeft && direction <= DirDown) ? (direction ^ 1) : direction;
}
