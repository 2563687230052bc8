// The messages a host makes about its game: the start from the lobby's
// slots, the game's numbered messages, and what a spectator joining a
// running game is sent to catch up.
#pragma once

#include "Lockstep.h"
#include "NetGame.h"
#include "NetMessages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Game `game`'s start with the lobby's slots and `settings`: its players,
// types and settings; the random state, clock and delay are the caller's.
// None when no slot is taken.
std::optional<NetMessage> StartMessage(const NetLobby& lobby, const GameSettings& settings,
                                       std::uint8_t game);
// A message of `type` about game `game` at `tick`.
NetMessage GameMessage(NetMsg type, std::uint8_t game, std::uint32_t tick);
// A ping stamped nowMs, for the round trip.
NetMessage PingMessage(std::uint32_t nowMs);
// The game so far for a spectator, each message to `send`: its start, its
// frames in chunks, the hashes of the ticks run, the drops.
void SendCatchUp(const NetMessage& start, const CLockstep& lockstep,
                 const std::vector<NetMessage>& drops,
                 const std::function<void(const NetMessage&)>& send);
