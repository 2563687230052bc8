// The keys of the keyboard schemes, by each scheme's place in the list of
// schemes, as the player may have redefined them. The codes are the key
// map's (character codes, or the arrows' key codes); a place whose four
// codes are 0 holds no keys of its own.
#pragma once

#include <array>
#include <cstddef>

struct SchemeKeys {
    int nUp = 0;
    int nDown = 0;
    int nLeft = 0;
    int nRight = 0;

    bool operator==(const SchemeKeys&) const = default;
};

constexpr std::size_t kKeySchemes = 5;
using KeyLayout = std::array<SchemeKeys, kKeySchemes>;
