// Turning the bytes of a query value into UTF-8 text.
//
// The game sends its texts percent-encoded as UTF-8. Older clients sent the
// bytes of the Windows-1250 code page, some of them raw and some
// percent-encoded, so a value whose bytes are not valid UTF-8 is read as
// Windows-1250 instead.
#pragma once

#include "Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

// The value of a hex digit (either case); -1 for any other character.
int HexValue(char c);

// Replaces every "%HH" (two hex digits) by its byte. A "%" not followed by two
// hex digits stays as it is, and "+" stays a plus sign: the game writes spaces
// as "%20" and sends a plus sign unchanged.
std::string PercentDecode(std::string_view text);

// Reads every byte as a Windows-1250 character and writes it as UTF-8. The
// five bytes the code page leaves undefined become U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

// Percent-decodes a query value and returns it as UTF-8: as it is when it is
// valid UTF-8, else read as Windows-1250.
std::string DecodeQueryValue(std::string_view raw);
