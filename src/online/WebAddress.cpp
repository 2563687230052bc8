#include "WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::size_t kMaxAddressBytes = 2048;

bool HasSchemeAt(std::string_view address, std::string_view scheme)
{
    return address.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Where the authority (user info, host and port) of an address with "://"
// begins and ends; npos when there is none.
std::size_t AuthorityStart(const std::string& address)
{
    const std::size_t scheme = address.find("://");
    return scheme == std::string::npos ? std::string::npos : scheme + 3;
}

std::size_t AuthorityEnd(const std::string& address, std::size_t start)
{
    const std::size_t end = address.find_first_of("/?#", start);
    return end == std::string::npos ? address.size() : end;
}

bool HasSpaceOrControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

}  // namespace

bool IsValidWebAddress(const std::string& address, bool bQueryAllowed)
{
    if (address.size() > kMaxAddressBytes || HasSpaceOrControl(address))
        return false;
    if (!HasSchemeAt(address, "http://") && !HasSchemeAt(address, "https://"))
        return false;
    if (address.find('#') != std::string::npos)
        return false;
    if (!bQueryAllowed && address.find('?') != std::string::npos)
        return false;
    const std::size_t start = AuthorityStart(address);
    std::string host = address.substr(start, AuthorityEnd(address, start) - start);
    if (const std::size_t at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        return close != std::string::npos && close > 1;
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

std::string WithoutUserInfo(const std::string& address)
{
    const std::size_t start = AuthorityStart(address);
    if (start == std::string::npos)
        return address;
    const std::size_t end = AuthorityEnd(address, start);
    const std::size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start)
        return address;
    return address.substr(0, start) + address.substr(at + 1);
}

std::vector<std::string> ValidateOnlineSettings(OnlineSettings& online)
{
    const OnlineSettings defaults;
    std::vector<std::string> notes;
    auto check = [&](std::string& value, const std::string& fallback, const char* key, bool valid) {
        if (valid)
            return;
        notes.push_back(std::string(key) + ": \"" + value + "\" is no valid address; using \"" +
                        fallback + "\"");
        value = fallback;
    };
    check(online.strTopScoreAddress, defaults.strTopScoreAddress, "TopScoreAddress",
          IsValidWebAddress(online.strTopScoreAddress, false));
    check(online.strHomePageAddress, defaults.strHomePageAddress, "HomePageAddress",
          IsValidWebAddress(online.strHomePageAddress, true));
    const std::string& mail = online.strContactEMail;
    check(online.strContactEMail, defaults.strContactEMail, "ContactEMail",
          mail.size() <= kMaxAddressBytes && !HasSpaceOrControl(mail) &&
              mail.find('@') != std::string::npos && mail.find_first_of("?#") == std::string::npos);
    return notes;
}
