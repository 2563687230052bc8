// Checking a submission's query and turning it into a score entry.
#pragma once

#include "QueryString.h"
#include "ScoreEntry.h"

#include <optional>
#include <string>

// A decimal integer in 0..kMaxScore (digits only), or nothing.
std::optional<std::int64_t> ParseScore(const std::string& text);

// Fills the entry from the query of the submission page. Returns false, with
// a Czech explanation in strError, when a required field (name, score,
// playground, usersnr) is missing, a number is out of its range, or a text is
// too long or holds unwanted characters (see UnwantedCharacters.h). The
// explanation never repeats the submitted values.
bool ParseSubmission(const CQueryString& query, CScoreEntry& entry, std::string& strError);
