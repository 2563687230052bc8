#include "ListenAddress.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

bool ParsePort(std::string_view text, std::uint16_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

bool ParseListenAddress(std::string_view text, CListenAddress& address)
{
    const std::size_t colon = text.rfind(':');
    std::uint16_t port = 0;
    if (colon == std::string_view::npos || !ParsePort(text.substr(colon + 1), port))
        return false;
    const std::string_view host = text.substr(0, colon);
    address = CListenAddress{};
    address.nPort = port;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string literal(host.substr(1, host.size() - 2));
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_port = htons(address.nPort);
        if (inet_pton(AF_INET6, literal.c_str(), &sa.sin6_addr) != 1)
            return false;
        std::memcpy(&address.addr, &sa, sizeof sa);
        address.nLength = sizeof sa;
        address.bIPv6 = true;
        char printable[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, &sa.sin6_addr, printable, sizeof printable);
        address.strHost = std::string("[") + printable + "]";
        return true;
    }
    const std::string literal(host);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(address.nPort);
    if (inet_pton(AF_INET, literal.c_str(), &sa.sin_addr) != 1)
        return false;
    std::memcpy(&address.addr, &sa, sizeof sa);
    address.nLength = sizeof sa;
    char printable[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sa.sin_addr, printable, sizeof printable);
    address.strHost = printable;
    return true;
}

std::string FormatListenAddress(const CListenAddress& address, std::uint16_t nPort)
{
    return address.strHost + ":" + std::to_string(nPort);
}
