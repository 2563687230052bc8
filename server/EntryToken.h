// The secret that lets the player who stored an entry, and nobody else,
// prove it afterwards with the game's replay: 128 random bits as 32
// lowercase hex digits, handed out once in the submission's reply and kept
// with the entry.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::size_t kEntryTokenLength = 32;

// A fresh token from the kernel's random source; empty when the source
// failed (the entry is then not stored).
std::string NewEntryToken();

// Whether the text has the form of a token: 32 digits 0-9 a-f.
bool IsEntryToken(std::string_view text);

// Whether the two tokens are equal, in a time that depends on their length
// only, so that a guesser learns nothing from how long a refusal takes.
bool SameEntryToken(std::string_view given, std::string_view stored);

// Bytes as lowercase hex digits, and back (false for anything but an even
// number of hex digits).
std::string ToHex(std::string_view bytes);
bool FromHex(std::string_view hex, std::string& bytes);
