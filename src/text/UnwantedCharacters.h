// Characters a table text may not hold: the ones that deface a page rather
// than spell a name.
//
// Refused outright:
// - controls: C0, DEL and C1 (U+0080..U+009F), which terminals also obey;
// - bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E,
//   U+2066..U+2069), which reorder the rest of the row;
// - zero-width and invisible characters: U+00AD, U+200B..U+200D,
//   U+2060..U+206F, U+FEFF, the line and paragraph separators U+2028 and
//   U+2029, the Hangul fillers (U+115F, U+1160, U+3164, U+FFA0), the
//   interlinear annotation controls U+FFF9..U+FFFB, the musical format
//   characters U+1D173..U+1D17A and the tag characters U+E0000..U+E007F.
// Combining marks (the combining diacritics blocks, the Cyrillic, Hebrew
// and Arabic marks and the Thai vowel and tone marks) are letters' accents,
// but more than kMaxMarksInARow on one character pile up over the rows
// around it.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kMaxMarksInARow = 3;

// A character of the refused kinds above.
bool IsUnwantedCharacter(char32_t cp);
// A combining mark of the kinds counted against kMaxMarksInARow.
bool IsCountedMark(char32_t cp);

// True when the text holds a refused character, more than
// kMaxMarksInARow combining marks in a row, or bytes that are not UTF-8.
bool HasUnwantedCharacters(std::string_view text);

// The text as a page shows it: without the refused characters, with each
// run of combining marks cut to kMaxMarksInARow (a refused character
// between marks does not end their run), and with every byte that is not
// part of well-formed UTF-8 replaced by U+FFFD, so that nothing left out
// can join the bytes around it into a character. A text for which
// HasUnwantedCharacters is false comes back as it is.
std::string WithoutUnwantedCharacters(std::string_view text);
