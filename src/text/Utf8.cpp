/*
 * Decodes UTF-8 strictly, one character at a time. IsValidUtf8 moves on by the lengths the decoder
 * returns, while Utf8Length only counts bytes.
 */
#include "Utf8.h"

std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length;
    // The smallest code point that needs this length; anything below is overlong, as C0 80, which
    // decodes to 0.
    char32_t least;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // E2 82 AC goes from 0x2 through 0x82 to 0x20AC. A failure further on leaves a partial
        // value in cp.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes)
{
    char32_t cp = 0;
    for (std::size_t at = 0, length = 0; at < bytes.size(); at += length)
        if ((length = DecodeUtf8At(bytes, at, cp)) == 0)
            return false;
    return true;
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    // Continuation bytes are skipped, so a two-byte character counts once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}
