// The addresses of the top-score table: the submission with its query, the
// result page with the player's entry, the two table pages and the home page.
// The pages are the fixed paths of the string table below the table's
// address in the online settings.
#pragma once

#include "GameSettings.h"
#include "OnlineSettings.h"
#include "PlayerInfo.h"

#include <string>
#include <vector>

// The query of one player's submission: "?name=...&score=...&...&usersnr=n",
// every text value percent-encoded.
std::string SubmissionQuery(const CPlayerInfo& info, const GameSettings& settings);
// The page the submission goes to, before its query (string 145's role).
std::string SubmitPageAddress(const OnlineSettings& online);
// Today's table for the playground size with the player's entry (151).
std::string ResultPageAddress(const CPlayerInfo& info, const GameSettings& settings,
                              const OnlineSettings& online);
// Where the replay of an entry just stored goes, with the entry's id and
// token as the table's reply gave them; empty unless the id is a number and
// the token hexadecimal, as the table makes them.
std::string VerifyAddress(const std::string& entryId, const std::string& token,
                          const OnlineSettings& online);
// The table's scores as JSON: the best `limit` of a playground size, today's
// or of all time.
std::string ScoresApiAddress(bool today, int playground, int limit, const OnlineSettings& online);
// The overall (148) or today's (150) table of a playground size.
std::string TablePageAddress(bool today, int playground, const OnlineSettings& online);
