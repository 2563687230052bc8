// The user's four stored settings and the hidden graphics theme.
#pragma once

struct GameSettings {
    int nNumberOfUsers = 0;   // 1..4 once loaded and clamped
    int nSnakeSpeed = 400;    // tick interval in ms at game start
    int nPlaygroundSize = 1;  // 0 small, 1 standard, 2 large
    int nSnakeSound = 1;      // 0 off, 1 on
    int nGraphics = 0;        // edited by the settings dialog only

    // Above 4 becomes 4; then 0 or less becomes 2.
    void ClampNumberOfUsers()
    {
        if (nNumberOfUsers > 4)
            nNumberOfUsers = 4;
        if (nNumberOfUsers <= 0)
            nNumberOfUsers = 2;
    }
};
