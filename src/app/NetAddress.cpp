#include "NetAddress.h"

#include <cctype>
#include <charconv>

namespace {

bool ParsePort(const std::string& text, int& port)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 65535)
        return false;
    port = value;
    return true;
}

bool IsHostText(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':'))
            return false;
    return true;
}

}  // namespace

bool ParseNetAddress(const std::string& text, int defaultPort, NetAddress& address)
{
    NetAddress parsed;
    parsed.nPort = defaultPort;
    std::string host = text;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            return false;
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), parsed.nPort)))
            return false;
        if (!IsHostText(host))
            return false;
    } else if (const auto colon = text.find(':'); colon != std::string::npos) {
        // One colon: host and port; more: an IPv6 address without a port.
        if (text.find(':', colon + 1) == std::string::npos) {
            host = text.substr(0, colon);
            if (!ParsePort(text.substr(colon + 1), parsed.nPort))
                return false;
            if (!host.empty() && !IsHostText(host))
                return false;
        } else if (!IsHostText(host)) {
            return false;
        }
    } else if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        // Digits alone are a port.
        if (!ParsePort(text, parsed.nPort))
            return false;
        host.clear();
    } else if (!IsHostText(host)) {
        return false;
    }
    parsed.strHost = host;
    address = parsed;
    return true;
}
