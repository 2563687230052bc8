// Splitting a query: every field of the raw query is found under its decoded
// key, with a valid UTF-8 value.
#include "FuzzCheck.h"
#include "QueryString.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    const CQueryString query(raw);
    while (!raw.empty()) {
        const std::size_t amp = raw.find('&');
        const std::string_view field = raw.substr(0, amp);
        raw = amp == std::string_view::npos ? std::string_view() : raw.substr(amp + 1);
        if (field.empty())
            continue;
        const std::string key = DecodeQueryValue(field.substr(0, field.find('=')));
        const std::string* value = query.Find(key);
        FUZZ_CHECK(value != nullptr);
        FUZZ_CHECK(IsValidUtf8(key));
        FUZZ_CHECK(IsValidUtf8(*value));
    }
    return 0;
}
