// One entry of the top-score table: what a submission stores and what a
// table page shows.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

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
    std::string strToken;  // empty for entries stored before tokens were given
    bool bVerified = false;
};
