#include "KeyRemap.h"

#include "Direction.h"
#include "StringTable.h"
#include "VirtualKeys.h"

#include <array>

namespace {

constexpr std::array<int, 4> kDirections = {DirUp, DirDown, DirLeft, DirRight};

constexpr std::array<int, kKeySchemes> kSchemeTexts = {
    res::IDS_SCHEME_ARROWS, res::IDS_SCHEME_XCVD, res::IDS_SCHEME_MOUSE,
    res::IDS_SCHEME_NUMPAD, res::IDS_SCHEME_NMJ,
};

bool IsArrow(int code) { return code >= VK_LEFT && code <= VK_DOWN; }

// One key whatever its case: an ASCII letter's capital is its small letter.
int SameKey(int code) { return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code; }

std::string Utf8(int code)
{
    const auto c = static_cast<unsigned>(code);
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

}  // namespace

KeyLayout DefaultKeyLayout()
{
    KeyLayout layout{};
    layout[0] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    layout[1] = {'d', 'c', 'x', 'v'};
    layout[3] = {'8', '5', '4', '6'};
    layout[4] = {'j', 'm', 'n', ','};
    return layout;
}

bool IsRemappable(std::size_t index) { return index < kKeySchemes && index != kMouseScheme; }

int KeyOf(const SchemeKeys& keys, int direction)
{
    switch (direction) {
    case DirUp: return keys.nUp;
    case DirDown: return keys.nDown;
    case DirLeft: return keys.nLeft;
    case DirRight: return keys.nRight;
    default: return 0;
    }
}

void SetKeyOf(SchemeKeys& keys, int direction, int code)
{
    switch (direction) {
    case DirUp: keys.nUp = code; break;
    case DirDown: keys.nDown = code; break;
    case DirLeft: keys.nLeft = code; break;
    case DirRight: keys.nRight = code; break;
    default: break;
    }
}

int CharacterKeyCode(int character) { return IsArrow(character) ? 0 : SameKey(character); }

bool IsKeyCharacter(int code)
{
    // Below '!' are the controls and Space; beyond Unicode is no character.
    if (code <= ' ' || code > 0x10FFFF)
        return false;
    // DEL and the C1 controls; the halves of UTF-16 pairs, which no key
    // types alone; the characters Unicode keeps from ever being text.
    if ((code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
        (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
        return false;
    // Format characters that show as nothing or reorder the text around
    // them: the soft hyphen, the direction marks, embeddings and isolates,
    // the zero-width ones and the byte order mark.
    return code != 0xAD && code != 0x61C && !(code >= 0x200B && code <= 0x200F) &&
           !(code >= 0x2028 && code <= 0x202E) && !(code >= 0x2060 && code <= 0x206F) &&
           code != 0xFEFF;
}

KeyVerdict CheckKey(const KeyLayout& layout, std::size_t index, int direction, int code,
                    std::size_t* pTakenBy)
{
    if (!IsKeyCharacter(code))
        return KEY_UNUSABLE;
    if (SameKey(code) == 'p')
        return KEY_COMMAND;
    for (std::size_t other = 0; other < layout.size(); ++other) {
        if (!IsRemappable(other))
            continue;
        for (int otherDirection : kDirections) {
            if (other == index && otherDirection == direction)
                continue;
            if (SameKey(KeyOf(layout[other], otherDirection)) == SameKey(code)) {
                if (pTakenBy)
                    *pTakenBy = other;
                return KEY_TAKEN;
            }
        }
    }
    return KEY_FREE;
}

bool IsUsableLayout(const KeyLayout& layout)
{
    for (std::size_t index = 0; index < layout.size(); ++index) {
        if (!IsRemappable(index))
            continue;
        for (int direction : kDirections)
            if (CheckKey(layout, index, direction, KeyOf(layout[index], direction)) != KEY_FREE)
                return false;
    }
    return true;
}

std::string KeyName(int code)
{
    switch (code) {
    case VK_UP: return "↑";
    case VK_DOWN: return "↓";
    case VK_LEFT: return "←";
    case VK_RIGHT: return "→";
    default: return IsKeyCharacter(code) ? Utf8(code) : "?";
    }
}

std::string SchemeDescription(const KeyLayout& layout, std::size_t index)
{
    if (index >= layout.size())
        return {};
    if (!IsRemappable(index) || layout[index] == DefaultKeyLayout()[index])
        return res::LoadString(kSchemeTexts[index]);
    const SchemeKeys& keys = layout[index];
    return res::FillPlaceholders(
        res::LoadString(res::IDS_SCHEME_KEYS),
        {KeyName(keys.nLeft), KeyName(keys.nDown), KeyName(keys.nRight), KeyName(keys.nUp)});
}
