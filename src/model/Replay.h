// A finished game as its replay: the settings it was played with, the random
// state and the clock at its start, the clock's changes and the inputs, each
// with its tick. Running it again through a session gives the same game,
// tick by tick.
//
// The file (version 1), all numbers unsigned LEB128 varints unless said:
//   "GLXR" version
//   players speed size sound  type1..type4  scheme1..scheme4
//   random-state  start-time (zigzag)  ticks
//   clock-changes  { tick-delta time-delta (zigzag) }*
//   inputs         { tick-delta code }*, the code a kind (GameInput::Kind)
//                  or, for a turn (0), 0 | (player - 1) << 3 | direction << 5,
//                  for a handover (5), 5 | (player - 1) << 3
// Tick deltas are from the previous entry of the same list; a time delta
// from the previous reading (the start time first).
#pragma once

#include "GameInput.h"
#include "GameSession.h"
#include "GameSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kReplayVersion = 1;
// An hour at the fastest speed; a longer replay is refused unread.
constexpr std::uint32_t kMaxReplayTicks = 60000;
constexpr std::size_t kMaxReplayBytes = 4 << 20;
// Clock readings are seconds; beyond this (some 34,000 years) either way
// they are no clock, and sums of them could overflow: a replay holds none.
constexpr std::int64_t kMaxReplayClock = std::int64_t{1} << 40;

struct Replay {
    GameSettings settings;                   // players, speed, size, sound
    std::array<int, kMaxPlayers> types{};    // PersonPlayer or ComputerPlayer
    std::array<int, kMaxPlayers> schemes{};  // the control scheme each person used
    std::uint32_t nRandomState = 1;
    std::int64_t nStartTime = 0;
    std::uint32_t nTicks = 0;
    std::vector<ClockChange> clockChanges;
    std::vector<GameInput> inputs;
};

// The replay of the game the session last started, as it stands.
Replay RecordReplay(CGameSession& session, const std::array<int, kMaxPlayers>& schemes);

std::string WriteReplay(const Replay& replay);
// False, with a reason in English, for bytes that are no valid replay.
bool ReadReplay(std::string_view bytes, Replay& replay, std::string& error);

struct ReplayResult {
    std::uint32_t nTicks = 0;
    std::vector<int> scores;  // players 1..n
    std::uint64_t nHash = 0;  // of the state after the last tick
};

// Plays the replay through a session on `host` (a host that draws nothing
// when null); false, with a reason, when its inputs do not make the game it
// claims (a tick after the game ended, say).
bool RunReplay(const Replay& replay, ReplayResult& result, std::string& error,
               IGameHost* host = nullptr);

// {"version":1,"size":...,"players":...,"ticks":...,"scores":[...],"hash":"..."}
std::string ReplayResultJson(const Replay& replay, const ReplayResult& result);
