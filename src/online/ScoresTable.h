// The table's scores as its JSON API gives them, read for the game's own
// table dialog:
//
//   {"playground":1,"today":false,"entries":[{"rank":1,"name":"…",
//    "score":123,"players":2,"city":"…","country":"…",
//    "time":"2026-12-16T14:03:27Z","verified":false}]}
#pragma once

#include "HttpClientPort.h"
#include "OnlineSettings.h"

#include <string>
#include <vector>

struct ScoreRow {
    long long nRank = 0;
    std::string strName;
    long long nScore = 0;
    int nPlayers = 1;
    std::string strCity;
    std::string strCountry;
    std::string strTime;  // ISO 8601, as the table wrote it
    bool bVerified = false;
};

struct ScoresTable {
    int nPlayground = 1;
    bool bToday = false;
    std::vector<ScoreRow> rows;
};

// The most rows the game asks for.
constexpr int kScoresLimit = 50;

// Reads the API's reply; false, with a reason in English, for anything else.
bool ReadScoresJson(const std::string& body, ScoresTable& table, std::string& error);

struct ScoresReply {
    bool bOk = false;
    ScoresTable table;
    std::string strError;  // why not, for the log
};

// Asks the table for its best kScoresLimit of a playground size, today's or
// of all time. Blocks for as long as the client's waits allow.
ScoresReply FetchScores(IHttpClient& client, const OnlineSettings& online, bool today,
                        int playground);
