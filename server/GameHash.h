// The name of a proven game: a SHA-256 hash of what makes the game (its
// settings, players, random state, ticks and inputs in their shortest
// encoding), not of its clock readings, names or bytes, so that a replay
// changed in those proves no second entry.
#pragma once

#include <string>
#include <string_view>

// 64 lowercase hex digits of the SHA-256 of `game` (ProvenGame::strGame).
std::string GameHash(std::string_view game);
