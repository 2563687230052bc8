// The little the games need from ENet: the library started once, a message
// sent on the one reliable, sequenced channel, a peer's silence limit, and
// a clock in milliseconds.
#pragma once

#include "NetMessages.h"

#include <enet/enet.h>

#include <cstdint>

// Starts ENet once for the program; false when it cannot.
bool EnsureEnet();
void SendNetMessage(ENetPeer* peer, const NetMessage& message);
// A peer silent this long (no acknowledgement of anything sent) is cut.
void SetSilenceLimit(ENetPeer* peer, int ms);
// No packet longer than maxBytes is taken from a peer, and no more than a
// few dozen of them wait for a gap to fill.
void LimitPackets(ENetHost* host, std::size_t maxBytes);
// A steady clock in milliseconds.
std::uint32_t NetNowMs();
