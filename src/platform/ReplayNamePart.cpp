#include "ReplayNamePart.h"

namespace {

// Inclusive ranges of code points, in ascending order.
struct CRange {
    char32_t first;
    char32_t last;
};

// What is no letter or digit of any script, by blocks: controls, spaces
// and invisible format characters, punctuation, symbols and emoji, private
// use and what is no character at all. A rarer symbol outside these passes
// as a letter; none of those is a separator or a control, which is what
// the file system and a file manager care about.
constexpr CRange kNoLetterOrDigit[] = {
    {0x0080, 0x00A9},     // C1 controls, no-break space, Latin-1 signs
    {0x00AB, 0x00B4},     // « to ´ (the soft hyphen among them)
    {0x00B6, 0x00B9},     // ¶ · ¸ ¹
    {0x00BB, 0x00BF},     // » ¼ ½ ¾ ¿
    {0x00D7, 0x00D7},     // ×
    {0x00F7, 0x00F7},     // ÷
    {0x037E, 0x037E},     // Greek question mark
    {0x0387, 0x0387},     // Greek ano teleia
    {0x061C, 0x061C},     // Arabic letter mark
    {0x115F, 0x1160},     // Hangul fillers
    {0x1680, 0x1680},     // Ogham space
    {0x180E, 0x180E},     // Mongolian vowel separator
    {0x2000, 0x206F},     // spaces, zero widths, directional marks, dashes, quotes, slashes
    {0x20A0, 0x20CF},     // currency signs
    {0x2190, 0x2BFF},     // arrows, mathematics, boxes, shapes, dingbats
    {0x2E00, 0x2E7F},     // supplemental punctuation
    {0x3000, 0x3004},     // ideographic space and punctuation
    {0x3008, 0x3020},     // CJK brackets and marks
    {0x3164, 0x3164},     // Hangul filler
    {0xE000, 0xF8FF},     // private use
    {0xFDD0, 0xFDEF},     // no characters
    {0xFE00, 0xFE1F},     // variation selectors, vertical punctuation
    {0xFE30, 0xFE6F},     // CJK compatibility and small punctuation
    {0xFEFF, 0xFEFF},     // zero-width no-break space
    {0xFF00, 0xFF0F},     // fullwidth punctuation, the solidus among it
    {0xFF1A, 0xFF20},     // fullwidth : ; < = > ? @
    {0xFF3B, 0xFF40},     // fullwidth [ \ ] ^ _ `
    {0xFF5B, 0xFF65},     // fullwidth { | } ~ and halfwidth punctuation
    {0xFFA0, 0xFFA0},     // halfwidth Hangul filler
    {0xFFE0, 0xFFFF},     // fullwidth signs, the replacement character, U+FFFF
    {0x1D173, 0x1D17A},   // musical format characters
    {0x1F000, 0x1FAFF},   // game symbols, enclosed forms, emoji
    {0xE0000, 0xE0FFF},   // tags, variation selectors
    {0xF0000, 0x10FFFF},  // private use planes
};

bool IsLetterOrDigit(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') ||
               (cp >= U'0' && cp <= U'9');
    for (const CRange& range : kNoLetterOrDigit) {
        if (cp < range.first)
            return true;
        if (cp <= range.last)
            return false;
    }
    return true;
}

// The well-formed UTF-8 character at text[at] (at < text.size()): its code
// point in cp and its length in bytes; 0 when the bytes there are not one
// (an overlong form, a surrogate, above U+10FFFF, cut short).
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string ReplayNamePart(std::string_view name, std::size_t maxBytes)
{
    std::string part;
    bool bGap = false;
    for (std::size_t at = 0; at < name.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(name, at, cp);
        if (length == 0 || !IsLetterOrDigit(cp)) {
            bGap = !part.empty();
            at += length == 0 ? 1 : length;
            continue;
        }
        if (part.size() + length + (bGap ? 1 : 0) > maxBytes)
            break;
        if (bGap)
            part += '_';
        part.append(name.substr(at, length));
        bGap = false;
        at += length;
    }
    return part.empty() ? "hrac" : part;
}
