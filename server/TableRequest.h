// Checking the query of a table page.
#pragma once

#include "PageTexts.h"
#include "QueryString.h"

#include <cstdint>
#include <string>

// How many entries a table page lists; a highlighted entry further down is
// shown with its rank below the table.
constexpr int kTableLength = 100;

struct CTableRequest {
    int nPlayground = 1;
    bool bToday = false;
    // Set when the query names an entry (name, score and email all given).
    bool bHighlight = false;
    std::string strName;
    std::int64_t nScore = 0;
    std::string strEmail;
};

// Reads "section=1&playground=N&today=0|1" and the optional
// "&name=...&score=...&email=...". section may be left out but must be 1 when
// given. Returns false with an explanation in the texts' language for bad
// parameters.
bool ParseTableRequest(const CQueryString& query, const CPageTexts& texts, CTableRequest& request,
                       std::string& strError);

// The most entries the JSON list of scores gives, and how many without a
// limit in its query.
constexpr int kMaxScoresLimit = kTableLength;
constexpr int kDefaultScoresLimit = 10;

// A request for a table's best entries as JSON.
struct CScoresRequest {
    int nPlayground = 1;
    bool bToday = false;
    int nLimit = kDefaultScoresLimit;
};

// Reads "playground=0|1|2&today=0|1&limit=N", each optional (playground 1,
// overall, kDefaultScoresLimit entries); N is 1..kMaxScoresLimit. Returns
// false with a one-line English explanation for bad parameters.
bool ParseScoresRequest(const CQueryString& query, CScoresRequest& request, std::string& strError);
