// Where the main window was when the program last ended: its frame's
// rectangle on the desktop and whether it was maximized or full screen.
#pragma once

struct WindowPlacement {
    bool bValid = false;  // false: nothing stored, the window opens as it always has
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
    bool bMaximized = false;
    bool bFullScreen = false;

    bool operator==(const WindowPlacement&) const = default;
};
