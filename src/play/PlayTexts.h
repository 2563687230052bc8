// What every play says the same way: the state field's words for a game's
// state, the names a kept replay goes with, and the computers' name.
#pragma once

#include "GameEvent.h"
#include "GamePlay.h"

#include <string>
#include <vector>

// The state field's words for `state` (of `player` when the game is over).
std::string StateText(GameState state, int player);

// The names of the players taking part, as the strip shows them: a
// computer's is "Počítač".
std::vector<std::string> KeptNames(const CGamePlay& game);

// Every computer taking part and on the board bears the name "Počítač",
// whatever its profile held.
void NameComputerPlayers(CGamePlay& game);
