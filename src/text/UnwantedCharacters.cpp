#include "UnwantedCharacters.h"

#include "Utf8.h"

#include <cstddef>

namespace {

// Inclusive ranges of code points, in ascending order.
struct CRange {
    char32_t first;
    char32_t last;
};

constexpr CRange kUnwanted[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},  // controls
    {0x00AD, 0x00AD},                      // soft hyphen
    {0x061C, 0x061C},                      // Arabic letter mark
    {0x115F, 0x1160},                      // Hangul fillers
    {0x200B, 0x200F},    // zero-width space, joiners, left-to-right and right-to-left marks
    {0x2028, 0x2029},    // line and paragraph separators
    {0x202A, 0x202E},    // embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates, deprecated formats
    {0x3164, 0x3164},    // Hangul filler
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x1D173, 0x1D17A},  // musical format characters
    {0xE0000, 0xE007F},  // tags
};

constexpr CRange kCountedMarks[] = {
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7},  // Hebrew
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},  // Arabic
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai
    {0x1AB0, 0x1AFF},                                      // combining diacritical marks extended
    {0x1DC0, 0x1DFF},                                      // combining diacritical marks supplement
    {0x20D0, 0x20FF},                                      // combining marks for symbols
    {0xFE20, 0xFE2F},                                      // combining half marks
};

template <std::size_t N>
bool InRanges(const CRange (&ranges)[N], char32_t cp)
{
    for (const CRange& range : ranges) {
        if (cp < range.first)
            return false;
        if (cp <= range.last)
            return true;
    }
    return false;
}

enum class EShown { Kept, Left, Replaced };

constexpr std::string_view kReplacement = "\uFFFD";

// Walks the text character by character and tells the visitor, for each
// piece, how a page shows it; the visitor returns false to stop.
template <typename Visitor>
void Walk(std::string_view text, Visitor&& visit)
{
    int nMarks = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        std::size_t length = DecodeUtf8At(text, at, cp);
        EShown shown = EShown::Kept;
        if (length == 0) {
            length = 1;
            shown = EShown::Replaced;
            nMarks = 0;
        } else if (IsUnwantedCharacter(cp)) {
            shown = EShown::Left;
        } else if (IsCountedMark(cp)) {
            if (++nMarks > kMaxMarksInARow)
                shown = EShown::Left;
        } else {
            nMarks = 0;
        }
        if (!visit(text.substr(at, length), shown))
            return;
        at += length;
    }
}

}  // namespace

bool IsUnwantedCharacter(char32_t cp) { return InRanges(kUnwanted, cp); }

bool IsCountedMark(char32_t cp) { return InRanges(kCountedMarks, cp); }

bool HasUnwantedCharacters(std::string_view text)
{
    bool bFound = false;
    Walk(text, [&](std::string_view, EShown shown) {
        bFound = shown != EShown::Kept;
        return !bFound;
    });
    return bFound;
}

std::string WithoutUnwantedCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    Walk(text, [&](std::string_view piece, EShown shown) {
        if (shown == EShown::Kept)
            out += piece;
        else if (shown == EShown::Replaced)
            out += kReplacement;
        return true;
    });
    return out;
}
