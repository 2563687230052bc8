// Texts as the table pages show them, from any stored bytes: well-formed
// UTF-8 without controls or defacing characters, shown alike a second
// time, and a valid text loses characters but gains none.
#include "FuzzCheck.h"
#include "UnwantedCharacters.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = WithoutUnwantedCharacters(text);
    FUZZ_CHECK(IsValidUtf8(shown));
    FUZZ_CHECK(FreeOfControls(shown));
    FUZZ_CHECK(FreeOfDefacingCharacters(shown));
    FUZZ_CHECK(!HasUnwantedCharacters(shown));
    FUZZ_CHECK(WithoutUnwantedCharacters(shown) == shown);
    FUZZ_CHECK(HasUnwantedCharacters(text) == (shown != text));
    if (IsValidUtf8(text)) {
        // Whole characters left out, the rest in order.
        const std::u32string before = CodePoints(text);
        const std::u32string after = CodePoints(shown);
        std::size_t at = 0;
        for (const char32_t cp : after) {
            while (at < before.size() && before[at] != cp)
                ++at;
            FUZZ_CHECK(at < before.size());
            ++at;
        }
    }
    return 0;
}
