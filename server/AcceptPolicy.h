// Which connections the server takes, and which upload bodies it reads, by
// client address: an address may hold only so many connections at once
// (every connection from its accept to its close, whatever it is doing),
// the last quarter of the slots is kept for addresses that hold few, and
// only so many replay uploads have their bodies read at once, in all and
// from one address. Safe to call from any thread.
#pragma once

#include "HttpLimits.h"

#include <sys/socket.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// An IP address as text, the key of its share of connections and checks;
// "?" when there is none.
std::string AddressText(const sockaddr* address);

class CAcceptPolicy {
public:
    void SetLimits(const CHttpLimits& limits);

    // Whether a new connection from this address is taken (libmicrohttpd's
    // accept policy).
    bool Admits(const std::string& address);
    // A connection from the address opened, or closed.
    void Opened(const std::string& address);
    void Closed(const std::string& address);

    // Takes a slot for reading an upload's body from the address; false
    // when none is free. Each slot taken is given back once.
    bool TakeUploadSlot(const std::string& address);
    void ReturnUploadSlot(const std::string& address);

private:
    std::mutex m_lock;
    CHttpLimits m_limits;
    // Open connections, in all and by address.
    std::size_t m_nOpen = 0;
    std::unordered_map<std::string, unsigned> m_perAddress;
    // Upload bodies being read, in all and by address.
    unsigned m_nUploadsReading = 0;
    std::unordered_map<std::string, unsigned> m_uploadsPerAddress;
};
