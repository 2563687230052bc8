// Reading a table page's query: an accepted one names a real table, and a
// named entry has a score in range and UTF-8 texts.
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
    if (!ParseTableRequest(query, request, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(IsValidUtf8(error));
        return 0;
    }
    FUZZ_CHECK(request.nPlayground >= 0 && request.nPlayground <= 2);
    FUZZ_CHECK(request.nScore >= 0 && request.nScore <= kMaxScore);
    FUZZ_CHECK(request.bHighlight ==
               (query.Has("name") && query.Has("score") && query.Has("email")));
    FUZZ_CHECK(IsValidUtf8(request.strName));
    FUZZ_CHECK(IsValidUtf8(request.strEmail));
    return 0;
}
