#include "EntryToken.h"

#include "TextDecoding.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

}  // namespace

std::string NewEntryToken()
{
    std::array<char, kEntryTokenLength / 2> random{};
    std::size_t filled = 0;
    while (filled < random.size()) {
        const ssize_t n = getrandom(random.data() + filled, random.size() - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        filled += static_cast<std::size_t>(n);
    }
    return ToHex(std::string_view(random.data(), random.size()));
}

bool IsEntryToken(std::string_view text)
{
    if (text.size() != kEntryTokenLength)
        return false;
    for (const char c : text)
        if (kHexDigits.find(c) == std::string_view::npos)
            return false;
    return true;
}

bool SameEntryToken(std::string_view given, std::string_view stored)
{
    if (given.size() != stored.size() || given.empty())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned>(static_cast<unsigned char>(given[i]) ^
                                            static_cast<unsigned char>(stored[i]));
    return difference == 0;
}

std::string ToHex(std::string_view bytes)
{
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        hex += kHexDigits[b >> 4];
        hex += kHexDigits[b & 15];
    }
    return hex;
}

bool FromHex(std::string_view hex, std::string& bytes)
{
    bytes.clear();
    if (hex.size() % 2 != 0)
        return false;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high << 4 | low);
    }
    return true;
}
