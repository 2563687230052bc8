// The messages network play sends, as values, and their bytes. Every
// message starts "GX", the protocol version and its type; numbers are
// little-endian, texts a length byte and UTF-8. ParseNetMessage is pure and
// checks everything a peer could get wrong: lengths, ranges, counts and
// trailing bytes. What a message means in the game (whose slot, which tick)
// the game checks on top.
#pragma once

#include "GameSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kNetProtocolVersion = 2;
constexpr std::size_t kMaxNetNameBytes = 32;
constexpr std::size_t kMaxNetPasswordBytes = 64;
constexpr std::size_t kMaxNetTextBytes = 200;
constexpr std::size_t kMaxNetMachines = 16;
// A host's merged frame holds at most this many turns; a machine's frame
// at most kMaxNetTurnsPerInput (four persons, a few keys each per tick).
constexpr std::size_t kMaxNetTurnsPerFrame = 32;
constexpr std::size_t kMaxNetTurnsPerInput = 8;
constexpr std::size_t kMaxNetFramesPerMessage = 256;
// The input delay in ticks, 1..kMaxNetDelay.
constexpr int kMaxNetDelay = 30;
// A state hash is exchanged after every tick count that is a multiple of this.
constexpr std::uint32_t kNetHashEvery = 8;
constexpr int kMaxNetPlayers = 4;
// A discovery query is padded with zeros to this size (and has no other):
// an answer is never larger than the query that asked for it.
constexpr std::size_t kNetQueryBytes = 64;

enum class NetMsg : std::uint8_t {
    Hello = 1,    // joining machine -> host: who, how many persons, the password
    Welcome = 2,  // host -> joined: its machine id
    Refuse = 3,   // host -> joining: why not
    Lobby = 4,    // host -> all: machines, slots, settings
    Start = 5,    // host -> all: a new game's setup
    Frames = 6,   // host -> all: merged ticks' inputs and clock, in order
    Input = 7,    // machine -> host: its persons' turns for one tick
    Hash = 8,     // both ways: the state hash after a tick count
    Dropped = 9,  // host -> all: a machine plays no more from a tick
    Desync = 10,  // both ways: the hashes differ; the game ends
    Ping = 11,    // host -> machine: a time stamp to echo, for the round trip
    Pong = 12,    // machine -> host: the stamp echoed
    Query = 20,   // discovery: is a game here? (padded with zeros to kNetQueryBytes)
    Answer = 21,  // discovery: the host's answer
};

struct NetTurn {
    std::uint8_t nSlot = 1;  // 1..4
    std::uint8_t nDirection = 0;
    bool operator==(const NetTurn&) const = default;
};

// One tick's inputs, as the host merged them: the clock for the tick, the
// input delay from it on, a stop before it, the slots whose persons' snakes
// the computer plays from it on (bit slot - 1; their machine was dropped),
// the turns in their order.
struct NetFrame {
    std::int64_t nClock = 0;
    std::uint8_t nDelay = 1;
    bool bStop = false;
    std::uint8_t nHandovers = 0;
    std::vector<NetTurn> turns;
    bool operator==(const NetFrame&) const = default;
};

struct NetLobbyMachine {
    std::uint8_t nId = 0;
    std::int16_t nRoundTripMs = -1;
    bool bConnected = true;
    bool bSpectator = false;
    std::string strName;
    bool operator==(const NetLobbyMachine&) const = default;
};

struct NetLobbySlot {
    std::uint8_t nKind = 0;      // NetSlotKind
    std::int16_t nMachine = -1;  // -1 or a machine id
    std::uint8_t nPerson = 0;    // 0..4
    bool operator==(const NetLobbySlot&) const = default;
};

// Any message: its type says which fields it uses.
struct NetMessage {
    NetMsg eType = NetMsg::Hello;
    // Hello
    bool bSpectate = false;
    std::uint8_t nPersons = 0;
    std::string strName;      // Hello, Answer (the host's)
    std::string strPassword;  // Hello
    // Welcome, Dropped
    std::uint8_t nMachine = 0;
    // Refuse
    std::string strText;
    // Lobby, Start
    GameSettings settings;
    std::vector<NetLobbyMachine> machines;
    std::array<NetLobbySlot, kMaxNetPlayers> slots{};
    // Start
    std::uint8_t nGame = 0;  // Start, Frames, Input: which game of this lobby
    std::array<std::uint8_t, kMaxNetPlayers> types{};
    std::uint32_t nRandomState = 1;
    std::int64_t nStartTime = 0;
    std::uint8_t nDelay = 1;
    // Frames (from nTick on), Input, Hash, Dropped (from), Desync, Ping and Pong (the stamp)
    std::uint32_t nTick = 0;
    std::vector<NetFrame> frames;
    std::vector<NetTurn> turns;  // Input
    std::uint64_t nHash = 0;
    // Answer
    std::uint8_t nMachines = 0;
    bool bPassword = false;
    bool bRunning = false;
    std::uint16_t nPort = 0;
};

enum class NetParse {
    Ok,
    WrongVersion,  // "GX" but another protocol version: the peer is told
    Malformed,
};

// The bytes of `message`; its fields are written as they are (within the
// limits above, which the callers keep).
std::string EncodeNetMessage(const NetMessage& message);
// Reads one message; anything but Ok leaves `message` unspecified.
NetParse ParseNetMessage(std::string_view bytes, NetMessage& message);
