// Colours as 0x00BBGGRR words.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;

// Packs and unpacks colour channels, keeping the low 8 bits of each: RGB(100, 200, 255) gives
// 0x00FFC864, and 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
