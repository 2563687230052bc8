// Texts as the table pages show them: unwanted characters left out, piles
// of combining marks cut, bytes that are not UTF-8 (entries put in by hand
// may hold them) replaced, everything else untouched.
#include "UnwantedCharacters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs WithoutUnwantedCharacters over a table of stored and expected texts and holds
// HasUnwantedCharacters to the same table. A case passes when the conversion gives the expected
// bytes, when the yes-or-no question agrees with whether the conversion changed anything, and when
// the result has nothing left to remove. Texts are compared as raw UTF-8 bytes, so a case can hold
// broken sequences.
TEST(UnwantedCharactersTest, ShownTexts)
{
    struct Case {
        const char* what;
        std::string stored;
        std::string shown;
    };
    const std::string acute = "\u0301";
    const std::vector<Case> cases = {
        {"plain Czech", "Ústí nad Labem", "Ústí nad Labem"},
        {"empty", "", ""},
        {"bidirectional controls", "\u202Dab\u202Ec\u2066d\u2069\u061C", "abcd"},
        {"invisible characters", "\u200Ba\u200Fb\u2064\uFEFF\u00AD", "ab"},
        {"only invisible characters", "\u200B\u2060\u3164", ""},
        {"four-byte invisible characters", "x\U000E0020\U0001D173y", "xy"},
        {"controls",
         "a\tb\r\nc\x7F"
         "d\u0085",
         "abcd"},
        {"three marks stay", "e" + acute + acute + acute, "e" + acute + acute + acute},
        {"a fourth mark goes", "e" + acute + acute + acute + acute + "f",
         "e" + acute + acute + acute + "f"},
        {"a removed character does not end the run", "e" + acute + acute + "\u200B" + acute + acute,
         "e" + acute + acute + acute},
        {"each letter has its own three", "a" + acute + acute + acute + "b" + acute + acute + acute,
         "a" + acute + acute + acute + "b" + acute + acute + acute},
        {"marks with no letter", acute + acute + acute + acute + acute, acute + acute + acute},
        {"a byte that is not UTF-8 is replaced",
         "a\xFF"
         "b\u200B",
         "a\uFFFD"
         "b"},
        {"after such a byte the marks count anew",
         "a" + acute + acute + "\xFF" + acute + acute + acute,
         "a" + acute + acute + "\uFFFD" + acute + acute + acute},
        {"cut-off sequence at the end", "ab\xE2\x80", "ab\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        // Leaving the zero-width space out must not make its neighbours one.
        {"bytes around a removed character", "\xE2\u200B\x80\x8B", "\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        const std::string shown = WithoutUnwantedCharacters(c.stored);
        EXPECT_EQ(shown, c.shown) << c.what;
        // The two functions must agree: "e" with three marks comes back unchanged, so the answer
        // is false; with four it comes back shorter, so it is true. A replaced \xFF counts as a
        // change too.
        EXPECT_EQ(HasUnwantedCharacters(c.stored), shown != c.stored) << c.what;
        // One pass has to be enough, so what the conversion itself leaves behind, U+FFFD and runs
        // of exactly three marks, must not count as unwanted.
        EXPECT_FALSE(HasUnwantedCharacters(shown)) << c.what;
    }
}
