// Key codes at the game window's edge. The key map and the window's key
// handling speak these codes; wx key codes are translated on arrival.
#pragma once

#include <wx/defs.h>

constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_F2 = 113;
constexpr int VK_F5 = 116;
// The pause keys of the play options.
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_P = 'P';

// The code of a wx KEY_DOWN key code for the keys the game window handles
// itself (arrows, F2, F5, the pause keys); 0 for every other key. The keypad's arrows
// (NumLock off, or with Shift) are the same keys as the arrow block's.
constexpr int VirtualKeyFromWx(int wxKey)
{
    switch (wxKey) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP: return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_F2: return VK_F2;
    case WXK_F5: return VK_F5;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE: return VK_SPACE;
    case 'P': return VK_P;
    default: return 0;
    }
}
