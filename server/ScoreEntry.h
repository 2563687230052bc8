// One entry of the top-score table: what a submission stores and what a
// table page shows.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Texts longer than this many characters are refused. The game keeps profile
// texts of up to 299 characters, so everything it can send fits.
constexpr std::size_t kMaxTextLength = 300;
constexpr std::int64_t kMaxScore = 2147483647;

// A submission as the game sends it. E-mail, full name and date of birth are
// stored but never shown.
struct CScoreEntry {
    std::string strName;
    std::int64_t nScore = 0;
    std::string strRealName;
    std::string strEmail;
    std::string strBirthDate;
    std::string strCountry;
    std::string strCity;
    int nPlayground = 1;
    int nUsers = 1;
};

// A stored entry as a table shows it.
struct CTableRow {
    std::int64_t nId = 0;
    std::int64_t nRank = 0;
    std::string strName;
    std::int64_t nScore = 0;
    int nUsers = 1;
    std::string strCity;
    std::string strCountry;
    std::time_t tCreated = 0;
    bool bVerified = false;  // a replay of the game proved the score
};

// What proving an entry with a replay needs to know of it.
struct CStoredEntry {
    std::int64_t nId = 0;
    int nPlayground = 1;
    int nUsers = 1;
    std::int64_t nScore = 0;
    std::string strName;
    std::time_t tCreated = 0;
    std::string strToken;  // empty for entries stored before tokens were given
    bool bVerified = false;
};

// A replay that proved its entry, as the store keeps it.
struct CVerifiedReplay {
    std::string_view bytes;
    // The game the replay plays (ProvenGameHash): no other entry may be
    // proven by it.
    std::string strGameHash;
    int nSpeed = 0;  // the game's tick interval in ms
    // The entry's playground; only the replays of its nKeptReplays best
    // entries with a replay are kept, the others dropped.
    int nPlayground = 1;
    int nKeptReplays = 100;
};

enum class EMarkOutcome {
    Marked,  // the entry is verified now and its replay kept (or dropped as beyond the best)
    AlreadyVerified,  // nothing changed
    GameUsed,         // another entry was proven by the same game; nothing changed
};

enum class EReplayState {
    Missing,  // no such entry, or one that is not verified
    Dropped,  // a verified entry whose replay is no longer kept
    Kept,
};
