// What changes a game from outside, as a value: a player's turn, a start,
// stop, pause or resume, or a person's snake handed over to the computer
// rule (its machine left a network game). Each input is stamped with the tick it comes
// before (0: before the first tick), so that the same inputs give the same
// game wherever they come from: keys, the mouse, a replay, a network peer.
#pragma once

#include <cstdint>

struct GameInput {
    enum class Kind : std::uint8_t {
        Turn = 0,
        Start = 1,
        Stop = 2,
        Pause = 3,
        Resume = 4,
        Handover = 5,
    };
    Kind eKind = Kind::Turn;
    std::uint32_t nTick = 0;
    int nPlayer = 0;     // a turn's or a handover's player, 1..4
    int nDirection = 0;  // a turn's direction, DirLeft..DirDown

    bool operator==(const GameInput&) const = default;
};
