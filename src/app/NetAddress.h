// The addresses of network play as the player writes them: "PORT",
// "ADDRESS:PORT", "HOST:PORT", an IPv6 address in brackets ("[::1]:8736"),
// or a host without a port (the default one).
#pragma once

#include <string>

struct NetAddress {
    std::string strHost;  // empty: every address of this machine (when hosting)
    int nPort = 0;
};

// False for a port outside 1..65535 or text that is no address.
bool ParseNetAddress(const std::string& text, int defaultPort, NetAddress& address);
