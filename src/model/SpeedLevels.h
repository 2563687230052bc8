// The game's speeds, slowest first, with what goes with each: the tick
// interval; the score above which a game still slower moves up to it; the
// points a food adds on top at it or faster; and the points every surviving
// snake gets when another goes out at it.
#pragma once

#include <array>

struct SpeedLevel {
    int nInterval;     // ms per tick
    int nThreshold;    // a score above it moves a slower game up to this level
    int nFoodPoints;   // added by a food at this interval or a shorter one
    int nDeathPoints;  // for each survivor when a snake goes out at this interval
};

inline constexpr std::array<SpeedLevel, 6> kSpeedLevels = {{
    {500, 0, 1, 10},
    {400, 10, 1, 20},
    {240, 30, 1, 30},
    {180, 80, 2, 50},
    {120, 200, 2, 80},
    {60, 600, 4, 100},
}};

// The death points of an interval that is no level (a speed set by hand).
inline constexpr int kOtherDeathPoints = 1;
