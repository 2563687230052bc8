// Reading UTF-8: one character at a time, whether bytes are well-formed,
// how many characters a text holds.
#pragma once

#include <cstddef>
#include <string_view>

// The well-formed UTF-8 character at text[at] (at < text.size()): its code
// point in cp and its length in bytes; 0 when the bytes there are not one
// (an overlong form, a surrogate, above U+10FFFF, cut short).
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Number of characters (code points) of valid UTF-8 text.
std::size_t Utf8Length(std::string_view text);
