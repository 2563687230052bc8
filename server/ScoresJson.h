// The best entries of a table as JSON, for programs rather than browsers:
//   {"playground":1,"today":false,"entries":[{"rank":1,"name":"Eva",
//    "score":123,"players":2,"city":"Brno","country":"CZ",
//    "time":"2026-12-16T14:03:27Z","verified":false}, ...]}
// Texts are given as stored, in UTF-8, escaped as JSON needs; bytes that
// are not UTF-8 (entries from before the submission checked them) become
// U+FFFD. time is the entry's moment in UTC.
#pragma once

#include "ScoreEntry.h"
#include "TableRequest.h"

#include <ctime>
#include <string>
#include <vector>

// The media type of the answer.
inline constexpr const char* kJsonContentType = "application/json; charset=utf-8";

std::string ScoresJson(const CScoresRequest& request, const std::vector<CTableRow>& rows);

// A moment as ISO 8601 in UTC: 2026-12-16T14:03:27Z.
std::string UtcTimestamp(std::time_t t);
