// Decoding one query value: whatever the bytes, the result is valid UTF-8,
// and valid UTF-8 without escapes comes back unchanged.
#include "FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeQueryValue(raw);
    FUZZ_CHECK(IsValidUtf8(decoded));
    FUZZ_CHECK(Utf8Length(decoded) <= size);
    FUZZ_CHECK(PercentDecode(raw).size() <= size);
    if (IsValidUtf8(raw) && raw.find('%') == std::string_view::npos)
        FUZZ_CHECK(decoded == raw);
    return 0;
}
