// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input), and the text invariants.
#pragma once

#include "TextDecoding.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// No C0 control, DEL or C1 control (U+0080..U+009F) in UTF-8 text.
inline bool FreeOfControls(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F)
            return false;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

// The code points of well-formed UTF-8 text.
inline std::u32string CodePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const std::size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += cp;
        i += length;
    }
    return out;
}

// No bidirectional control, no zero-width or invisible format character,
// and no more than three combining diacritics on one character, in
// well-formed UTF-8 text.
inline bool FreeOfDefacingCharacters(std::string_view text)
{
    auto in = [](char32_t cp, char32_t first, char32_t last) { return cp >= first && cp <= last; };
    int marks = 0;
    for (const char32_t cp : CodePoints(text)) {
        if (in(cp, 0x202A, 0x202E) || in(cp, 0x2066, 0x2069) || in(cp, 0x200B, 0x200F) ||
            in(cp, 0x2060, 0x2064) || cp == 0xFEFF)
            return false;
        const bool bMark = in(cp, 0x0300, 0x036F) || in(cp, 0x1AB0, 0x1AFF) ||
                           in(cp, 0x1DC0, 0x1DFF) || in(cp, 0x20D0, 0x20FF) ||
                           in(cp, 0xFE20, 0xFE2F);
        marks = bMark ? marks + 1 : 0;
        if (marks > 3)
            return false;
    }
    return true;
}
