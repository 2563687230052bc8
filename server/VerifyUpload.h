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

// How far the player's clock may run ahead of the server's: a game may
// start this long after its entry was stored.
inline constexpr std::int64_t kClockSkewSeconds = 5 * 60;
// How long after its game an entry may come and still be proven by it, on
// top of the skew. The game offers the score the moment the game ends; an
// hour covers a player who steps away from the offer, or sends it again
// once the table answers, while a replay kept from an earlier session
// proves nothing made later.
inline constexpr std::int64_t kLatestEntrySeconds = 60 * 60;

// What the replay must show to prove an entry.
struct CVerifyTarget {
    int nPlayground = 1;
    int nUsers = 1;
    std::int64_t nScore = 0;
    std::string strName;        // as the table stored it
    std::int64_t tCreated = 0;  // when the table stored it
};

// What a proof tells beyond the verdict.
struct CProvenGame {
    // The game alone, in the replay's shortest encoding: no names, no
    // control schemes, no sound setting, no clock (GameHash).
    std::string strGame;
    int nSpeed = 0;  // the tick interval in ms
};

enum class EReplayVerdict {
    NoReplay,  // the bytes are no valid replay
    Mismatch,  // a replay, but of another game, one that does not play, or padded
    Proven,    // the one person among its players made the entry's score
};

// Reads and plays the replay and compares it with the target: a replay of
// version 2 or later in its shortest encoding, the same playground size and
// number of players, exactly one person among the players with the entry's
// name, a start no later than kClockSkewSeconds after the entry and a last
// clock reading no earlier than kLatestEntrySeconds (and the skew) before
// it, no input or clock change that changes nothing, a game that ended with
// that person's crash, and that person's score. strReason says why it is no
// proof, in English; pProven, when given, is set for a proof.
EReplayVerdict CheckReplay(std::string_view bytes, const CVerifyTarget& target,
                           std::string& strReason, CProvenGame* pProven = nullptr);

// A name from the game as the table stores it: the bytes the submission
// sends, decoded as the table decodes a query value.
std::string StoredName(std::string_view name);
