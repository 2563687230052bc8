// Escaping text for HTML: the result holds no <, > or quote, every & starts
// one of the five references, and reading the references back gives the
// text again.
#include "FuzzCheck.h"
#include "HtmlText.h"

#include <array>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string html = HtmlEscape(text);
    constexpr std::array<std::pair<std::string_view, char>, 5> kReferences = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}}};
    std::string back;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        FUZZ_CHECK(c != '<' && c != '>' && c != '"' && c != '\'');
        if (c != '&') {
            back += c;
            continue;
        }
        bool bKnown = false;
        for (const auto& [reference, character] : kReferences) {
            if (html.compare(i, reference.size(), reference) == 0) {
                back += character;
                i += reference.size() - 1;
                bKnown = true;
                break;
            }
        }
        FUZZ_CHECK(bKnown);
    }
    FUZZ_CHECK(back == text);
    return 0;
}
