#include "QueryText.h"

#include <algorithm>
#include <utility>

namespace {

void RemoveAll(std::string& text, char c) { std::erase(text, c); }

}  // namespace

void RemoveQueryBreakers(CPlayerInfo& info)
{
    for (const ProfileText& text : kProfileTexts)
        info.*text.pText = WithoutQueryBreakers(std::move(info.*text.pText));
}

std::string WithoutQueryBreakers(std::string text)
{
    RemoveAll(text, '&');
    RemoveAll(text, '=');
    return text;
}

std::string EscapeQueryValue(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            result += c;
        } else {
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        }
    }
    return result;
}

std::string SpacesEscaped(const std::string& address)
{
    std::string result;
    result.reserve(address.size());
    for (char c : address) {
        if (c == ' ')
            result += "%20";
        else
            result += c;
    }
    return result;
}
