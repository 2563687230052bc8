// The addresses of the top-score table: the submission with its query, the
// result page with the player's entry, the two table pages and the home page.
// The bases come from the string table (144, 145, 148, 150, 151).
#pragma once

#include "GameSettings.h"
#include "PlayerInfo.h"

#include <string>
#include <vector>

// `pattern` with its "%d" and "%s" filled, in order, by `values`; a "%"
// that starts neither is kept.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values);

// The query of one player's submission: "?name=...&score=...&...&usersnr=n",
// every text value percent-encoded.
std::string SubmissionQuery(const CPlayerInfo& info, const GameSettings& settings);
// Today's table for the playground size with the player's entry (string 151).
std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings);
// The overall (string 148) or today's (string 150) table of a playground size.
std::string TablePageAddress(bool today, int playground);
// The home page (string 144).
std::string HomePageAddress();
