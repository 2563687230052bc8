// A real game for the replay tests: one person (player 1) against computer
// players, recorded as the game records it. The person heads for the food
// and turns away from what is in front, so games last and score.
#pragma once

#include <cstdint>
#include <string>

struct CRecordedGame {
    std::string strReplay;  // the replay file's bytes
    int nPersonScore = 0;
    std::uint32_t nTicks = 0;
};

// The game ends by itself, or is cut after nMaxTicks.
CRecordedGame PlayRecordedGame(int nPlayground, int nPlayers, int nMaxTicks = 3000);
