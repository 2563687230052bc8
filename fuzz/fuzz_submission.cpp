// Reading a submission: an accepted one has every field within its limits
// and free of characters that deface a page; a refused one says why.
#include "FuzzCheck.h"
#include "Submission.h"
#include "UnwantedCharacters.h"

#include <cstdint>
#include <string>

namespace {

void CheckText(const std::string& text)
{
    FUZZ_CHECK(IsValidUtf8(text));
    FUZZ_CHECK(Utf8Length(text) <= kMaxTextLength);
    FUZZ_CHECK(FreeOfControls(text));
    FUZZ_CHECK(FreeOfDefacingCharacters(text));
    // A page shows an accepted text as it was sent.
    FUZZ_CHECK(WithoutUnwantedCharacters(text) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CQueryString query(std::string_view(reinterpret_cast<const char*>(data), size));
    CScoreEntry entry;
    std::string error;
    if (!ParseSubmission(query, entry, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(IsValidUtf8(error));
        return 0;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(entry.nScore >= 0 && entry.nScore <= kMaxScore);
    FUZZ_CHECK(entry.nPlayground >= 0 && entry.nPlayground <= 2);
    FUZZ_CHECK(entry.nUsers >= 1 && entry.nUsers <= 4);
    for (const std::string* text : {&entry.strName, &entry.strRealName, &entry.strEmail,
                                    &entry.strBirthDate, &entry.strCountry, &entry.strCity})
        CheckText(*text);
    return 0;
}
