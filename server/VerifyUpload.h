// Proving a stored entry with the game's replay: reading the upload's query
// and the entry id of a replay's address, and checking that a replay is a
// valid game whose result is the entry's.
#pragma once

#include "QueryString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The largest replay body taken. A 20,000-tick game is some 2.5 KB, and an
// hour of play with a turn every tick stays under 200 KB.
inline constexpr std::size_t kMaxUploadBytes = 256 * 1024;

// "id=<entry id>&token=<32 hex digits>". False for anything else.
bool ParseVerifyQuery(const CQueryString& query, std::int64_t& nId, std::string& strToken);

// The "id" of a replay's address: a decimal entry id from 1 up. False when it
// is missing or is no such number.
bool ParseEntryId(const CQueryString& query, std::int64_t& nId);

// What the replay must show to prove an entry.
struct CVerifyTarget {
    int nPlayground = 1;
    int nUsers = 1;
    std::int64_t nScore = 0;
};

enum class EReplayVerdict {
    NoReplay,  // the bytes are no valid replay
    Mismatch,  // a replay, but of another game, or one that does not play
    Proven,    // the one person among its players made the entry's score
};

// Reads and plays the replay and compares its result with the target: the
// same playground size and number of players, exactly one person among the
// players, and that person's score. strReason says why it is no proof, in
// English.
EReplayVerdict CheckReplay(std::string_view bytes, const CVerifyTarget& target,
                           std::string& strReason);
