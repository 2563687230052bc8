// A plain-socket HTTP/1.1 client for the tests: sends bytes exactly as given
// (raw Windows-1250 bytes, odd methods, oversized requests) to 127.0.0.1,
// from 127.0.0.1 or another loopback address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CHttpResult {
    int nStatus = 0;  // 0: no reply
    // The server ended the connection (rather than leaving it open for
    // five seconds).
    bool bClosedByServer = false;
    std::string strHeaders;
    std::string strBody;

    bool HasHeader(std::string_view nameAndValue) const;
    // The value of a header, "" when the reply has none.
    std::string Header(const std::string& name) const;
};

// A connected socket to 127.0.0.1:port from the given local address, or -1.
int Connect(std::uint16_t port, const char* fromAddress = "127.0.0.1");

// Sends the request text as it is and reads the reply until the server
// closes the connection.
CHttpResult SendRaw(std::uint16_t port, std::string_view request,
                    const char* fromAddress = "127.0.0.1");

// "METHOD target HTTP/1.1" with Host and "Connection: close".
CHttpResult Request(std::uint16_t port, std::string_view target, std::string_view method = "GET",
                    const char* fromAddress = "127.0.0.1");
