// The pages of the top-score site, as complete HTML5 documents in UTF-8.
// Every stored text is escaped and shown without unwanted characters
// (UnwantedCharacters.h); e-mail, full name and date of birth never appear,
// and no page repeats what a request sent.
#pragma once

#include "ScoreEntry.h"
#include "TableRequest.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The answer to a recorded submission; the game looks for this marker.
inline constexpr std::string_view kReadyMarker = "@!@ready@!@";

// Shown in the table for an empty nickname.
inline constexpr std::string_view kNoNamePlaceholder = "(bez přezdívky)";

// The address of a table page (without host).
std::string TableAddress(int nPlayground, bool bToday);

std::string HomePage();

// A table page: the rows, best first. When the request names an entry and it
// was found, it is highlighted in the rows or, when it lies below them, shown
// with its rank under the table.
std::string TablePage(const CTableRequest& request, const std::vector<CTableRow>& rows,
                      const std::optional<CTableRow>& highlighted, std::time_t now);

// The plain table page (no entry named) with the entry, which lies below
// its rows, added as TablePage would show it.
std::string WithOwnEntry(std::string_view plainPage, const CTableRow& entry);

// The page of a recorded submission; it holds kReadyMarker.
std::string SubmittedPage(int nPlayground);

// An error page with a fixed Czech heading and explanation.
std::string ErrorPage(std::string_view heading, std::string_view message);
