#include "OutsideText.h"

#include "UnwantedCharacters.h"
#include "Utf8.h"

std::string ShownText(std::string_view text, std::size_t maxBytes)
{
    std::string shown = WithoutUnwantedCharacters(text);
    // Well-formed now: cut before the first character that does not fit.
    std::size_t at = 0;
    char32_t cp = 0;
    while (at < shown.size()) {
        const std::size_t length = DecodeUtf8At(shown, at, cp);
        if (length == 0 || at + length > maxBytes)
            break;
        at += length;
    }
    shown.resize(at);
    return shown;
}
