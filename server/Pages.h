// The pages of the top-score site, as complete HTML5 documents in UTF-8.
// Every stored text is escaped and shown without unwanted characters
// (UnwantedCharacters.h); e-mail, full name and date of birth never appear,
// and no page repeats what a request sent.
#pragma once

#include "PageTexts.h"
#include "ScoreEntry.h"
#include "TableRequest.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The answer to a recorded submission; the game looks for this marker.
inline constexpr std::string_view kReadyMarker = "@!@ready@!@";

// The address of a table page in this language (without host).
std::string TableAddress(const CPageTexts& texts, int nPlayground, bool bToday);

// The home page in the texts' language: the tables of each playground size,
// and the home page in the other languages.
std::string HomePage(const CPageTexts& texts);

// A table page in the texts' language: the rows, best first. When the request
// names an entry and it was found, it is highlighted in the rows or, when it
// lies below them, shown with its rank under the table. The page links the
// same table in the other languages.
std::string TablePage(const CPageTexts& texts, const CTableRequest& request,
                      const std::vector<CTableRow>& rows,
                      const std::optional<CTableRow>& highlighted, std::time_t now);

// The plain table page (no entry named) with the entry, which lies below
// its rows, added as TablePage would show it in the same language.
std::string WithOwnEntry(const CPageTexts& texts, std::string_view plainPage,
                         const CTableRow& entry);

// The page of a recorded submission, in Czech; it holds kReadyMarker.
std::string SubmittedPage(int nPlayground);

// An error page in the texts' language with a fixed heading and explanation.
std::string ErrorPage(const CPageTexts& texts, std::string_view heading, std::string_view message);
