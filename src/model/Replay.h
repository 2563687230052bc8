// A finished game as its replay: the settings it was played with, the random
// state and the clock at its start, the clock's changes and the inputs, each
// with its tick. Running it again through a session gives the same game,
// tick by tick.
//
// The file (version 2), all numbers unsigned LEB128 varints unless said:
//   "GLXR" version
//   players speed size sound  type1..type4  scheme1..scheme4
//   name1..name<players>   each a byte length and the UTF-8 bytes (version 2)
//   random-state  start-time (zigzag)  ticks
//   clock-changes  { tick-delta time-delta (zigzag) }*
//   inputs         { tick-delta code }*, the code a kind (GameInput::Kind)
//                  or, for a turn (0), 0 | (player - 1) << 3 | direction << 5,
//                  for a handover (5), 5 | (player - 1) << 3
// Tick deltas are from the previous entry of the same list; a time delta
// from the previous reading (the start time first). Version 1 files, without
// the names, still read (their names are empty) and play.
#pragma once

#include "GameInput.h"
#include "GameSession.h"
#include "GameSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kReplayVersion = 2;
constexpr int kFirstNamedReplayVersion = 2;
// An hour at the fastest speed; a longer replay is refused unread.
constexpr std::uint32_t kMaxReplayTicks = 60000;
constexpr std::size_t kMaxReplayBytes = 4 << 20;
// A name as the table takes it: 300 characters of up to four bytes.
constexpr std::size_t kMaxReplayNameBytes = 1200;
// Clock readings are seconds; beyond this (some 34,000 years) either way
// they are no clock, and sums of them could overflow: a replay holds none.
constexpr std::int64_t kMaxReplayClock = std::int64_t{1} << 40;

struct Replay {
    GameSettings settings;                   // players, speed, size, sound
    std::array<int, kMaxPlayers> types{};    // PersonPlayer or ComputerPlayer
    std::array<int, kMaxPlayers> schemes{};  // the control scheme each person used
    // Each player's name as the game sends it to the table; empty for a
    // computer and in a version 1 file.
    std::array<std::string, kMaxPlayers> names{};
    int nVersion = kReplayVersion;  // the version the file was read as
    std::uint32_t nRandomState = 1;
    std::int64_t nStartTime = 0;
    std::uint32_t nTicks = 0;
    std::vector<ClockChange> clockChanges;
    std::vector<GameInput> inputs;
};

// The replay of the game the session last started, as it stands.
Replay RecordReplay(CGameSession& session, const std::array<int, kMaxPlayers>& schemes);

// The replay in its shortest form, as the table takes it: without the
// inputs that change nothing (see ReplayResult). It plays the same game,
// tick for tick (checked: a replay that would not is kept whole); only the
// pauses are gone.
Replay ShortestReplay(const Replay& replay);

// Always writes the newest version, every number in its shortest form.
std::string WriteReplay(const Replay& replay);
// False, with a reason in English, for bytes that are no valid replay.
bool ReadReplay(std::string_view bytes, Replay& replay, std::string& error);

struct ReplayResult {
    std::uint32_t nTicks = 0;
    std::vector<int> scores;  // players 1..n
    std::uint64_t nHash = 0;  // of the state after the last tick
    // The player whose crash ended the game at its last tick; 0 when the
    // game still runs at the end or was stopped.
    int nEndedBy = 0;
    // Inputs and clock changes that change nothing the game keeps: a pause
    // and its resume (a game does not tick while paused), a pause while
    // paused, a turn that a later turn of the same tick undoes or replaces,
    // a second clock change at one tick or one to the same reading.
    std::vector<bool> idleInputs;  // by input, in the replay's order
    std::size_t nIdleInputs = 0;
    std::size_t nIdleClockChanges = 0;
};

// Plays the replay through a session, adding what it does to `shown` when
// given; false, with a reason, when its inputs do not make the game it
// claims (a tick after the game ended, say).
bool RunReplay(const Replay& replay, ReplayResult& result, std::string& error,
               GameEvents* shown = nullptr);

// The replay without the inputs the result found idle.
Replay WithoutIdleInputs(const Replay& replay, const ReplayResult& result);

// {"version":2,"size":...,"players":...,"ticks":...,"scores":[...],"hash":"..."}
std::string ReplayResultJson(const Replay& replay, const ReplayResult& result);
