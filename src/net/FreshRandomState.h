// Where a network game's food starts: a random state no other game shares,
// drawn once by the host and sent to every machine with the start.
#pragma once

#include <cstdint>

// The system's random source mixed with the clock; the clock alone where
// the system has no random source.
std::uint32_t FreshRandomState();
