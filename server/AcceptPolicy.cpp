#include "AcceptPolicy.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

// Counts one down; an address whose count reaches zero leaves the map.
void Release(std::unordered_map<std::string, unsigned>& counts, const std::string& address)
{
    const auto held = counts.find(address);
    if (held != counts.end() && --held->second == 0)
        counts.erase(held);
}

}  // namespace

std::string AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (address == nullptr)
        return text;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

void CAcceptPolicy::SetLimits(const CHttpLimits& limits)
{
    std::lock_guard lock(m_lock);
    m_limits = limits;
}

bool CAcceptPolicy::Admits(const std::string& address)
{
    std::lock_guard lock(m_lock);
    const auto held = m_perAddress.find(address);
    const unsigned nHeld = held != m_perAddress.end() ? held->second : 0;
    if (nHeld >= m_limits.nConnectionsPerAddress)
        return false;
    return nHeld < m_limits.nFewConnections ||
           m_nOpen < m_limits.nConnectionLimit - m_limits.nConnectionLimit / 4;
}

void CAcceptPolicy::Opened(const std::string& address)
{
    std::lock_guard lock(m_lock);
    ++m_nOpen;
    ++m_perAddress[address];
}

void CAcceptPolicy::Closed(const std::string& address)
{
    std::lock_guard lock(m_lock);
    --m_nOpen;
    Release(m_perAddress, address);
}

bool CAcceptPolicy::TakeUploadSlot(const std::string& address)
{
    std::lock_guard lock(m_lock);
    unsigned& nFromAddress = m_uploadsPerAddress[address];
    if (m_nUploadsReading >= m_limits.nUploadsReading ||
        nFromAddress >= m_limits.nUploadsReadingPerAddress) {
        if (nFromAddress == 0)
            m_uploadsPerAddress.erase(address);
        return false;
    }
    ++nFromAddress;
    ++m_nUploadsReading;
    return true;
}

void CAcceptPolicy::ReturnUploadSlot(const std::string& address)
{
    std::lock_guard lock(m_lock);
    --m_nUploadsReading;
    Release(m_uploadsPerAddress, address);
}
