// A real game for the replay tests: one person (player 1) against computer
// players, recorded as the game records it. The person heads for the food
// and turns away from what is in front, so games last and score.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct CRecordedGame {
    std::string strReplay;  // the replay file's bytes
    int nPersonScore = 0;
    std::uint32_t nTicks = 0;
};

// The game ends by itself, or is cut after nMaxTicks. The person is called
// strName; the clock reads tStart at the start (0: so many seconds before
// now that the game ends about now) and moves a second every 8 ticks. With
// bPauses the person pauses the game now and then and presses some keys
// twice, as players do. A random state other than 0 makes another game.
// The replay is in the shortest form, as the game uploads it.
CRecordedGame PlayRecordedGame(int nPlayground, int nPlayers, int nMaxTicks = 3000,
                               const std::string& strName = "Eva", bool bPauses = false,
                               std::time_t tStart = 0, std::uint32_t nRandomState = 0);
