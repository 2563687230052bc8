// Reading a table page's query: an accepted one names a real table, and a
// named entry has a score in range and UTF-8 texts. Czech and English pages
// accept and refuse alike.
#include "FuzzCheck.h"
#include "Submission.h"
#include "TableRequest.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CQueryString query(std::string_view(reinterpret_cast<const char*>(data), size));
    CTableRequest request;
    std::string error;
    const bool bAccepted = ParseTableRequest(query, PageTexts(ELanguage::Czech), request, error);
    CTableRequest english;
    std::string englishError;
    FUZZ_CHECK(ParseTableRequest(query, PageTexts(ELanguage::English), english, englishError) ==
               bAccepted);
    if (!bAccepted) {
        for (const std::string& text : {error, englishError}) {
            FUZZ_CHECK(!text.empty());
            FUZZ_CHECK(IsValidUtf8(text));
        }
        return 0;
    }
    FUZZ_CHECK(english.nPlayground == request.nPlayground && english.bToday == request.bToday &&
               english.bHighlight == request.bHighlight && english.nScore == request.nScore &&
               english.strName == request.strName && english.strEmail == request.strEmail);
    FUZZ_CHECK(request.nPlayground >= 0 && request.nPlayground <= 2);
    FUZZ_CHECK(request.nScore >= 0 && request.nScore <= kMaxScore);
    FUZZ_CHECK(request.bHighlight ==
               (query.Has("name") && query.Has("score") && query.Has("email")));
    FUZZ_CHECK(IsValidUtf8(request.strName));
    FUZZ_CHECK(IsValidUtf8(request.strEmail));
    return 0;
}
