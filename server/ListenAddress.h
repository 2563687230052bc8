// The address the server listens on: "ADDRESS:PORT" with a numeric IPv4
// address, or "[ADDRESS]:PORT" with a numeric IPv6 address. Port 0 lets the
// system pick a free port.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <string_view>

struct CListenAddress {
    sockaddr_storage addr{};
    socklen_t nLength = 0;
    bool bIPv6 = false;
    std::string strHost;  // as printed: "127.0.0.1" or "[::1]"
    std::uint16_t nPort = 0;
};

bool ParseListenAddress(std::string_view text, CListenAddress& address);

// "HOST:PORT" with the given port (the one actually bound).
std::string FormatListenAddress(const CListenAddress& address, std::uint16_t nPort);
