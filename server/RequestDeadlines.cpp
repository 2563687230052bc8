#include "RequestDeadlines.h"

#include <sys/socket.h>

void CRequestDeadlines::Start(const CHttpLimits& limits)
{
    Stop();
    std::lock_guard lock(m_lock);
    m_limits = limits;
    m_bStop = false;
    m_thread = std::thread(&CRequestDeadlines::Enforce, this);
}

void CRequestDeadlines::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CRequestDeadlines::Opened(CRequestTimes& times, int fd)
{
    std::lock_guard lock(m_lock);
    times.m_fd = fd;
    times.m_tRequestStart = Clock::now();
    times.m_tDeadline = times.m_tRequestStart + std::chrono::seconds(m_limits.nHeaderTimeout);
    m_connections.insert(&times);
}

void CRequestDeadlines::Closed(CRequestTimes& times)
{
    std::lock_guard lock(m_lock);
    m_connections.erase(&times);
}

void CRequestDeadlines::HeadersIn(CRequestTimes& times, bool bBody)
{
    std::lock_guard lock(m_lock);
    // A body must follow at the least rate, and the whole request come
    // within the request's time.
    times.m_bBody = bBody;
    times.m_nBodyBytes = 0;
    times.m_tWindowStart = Clock::now();
    times.m_nWindowStartBytes = 0;
    times.m_tDeadline = bBody
                            ? times.m_tRequestStart + std::chrono::seconds(m_limits.nRequestTimeout)
                            : Clock::time_point::max();
}

void CRequestDeadlines::BodyCame(CRequestTimes& times, std::size_t nBytes)
{
    std::lock_guard lock(m_lock);
    times.m_nBodyBytes += nBytes;
}

bool CRequestDeadlines::BodyIn(CRequestTimes& times)
{
    std::lock_guard lock(m_lock);
    if (!times.m_bBody)
        return false;
    times.m_bBody = false;
    times.m_tDeadline = Clock::time_point::max();
    return true;
}

void CRequestDeadlines::RequestEnded(CRequestTimes& times)
{
    std::lock_guard lock(m_lock);
    times.m_bBody = false;
    times.m_tRequestStart = Clock::now();
    times.m_tDeadline = times.m_tRequestStart + std::chrono::seconds(m_limits.nHeaderTimeout);
}

void CRequestDeadlines::Enforce()
{
    std::unique_lock lock(m_lock);
    const auto grace = std::chrono::milliseconds(m_limits.nBodyGraceMs);
    const double rate = static_cast<double>(m_limits.nMinBodyRate);
    while (!m_bStop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(100));
        const Clock::time_point now = Clock::now();
        for (CRequestTimes* times : m_connections) {
            bool bOverdue = now >= times->m_tDeadline;
            // A body comes at the least rate in every window of the grace's
            // length: one that stalls is cut off within two windows.
            if (times->m_bBody && now >= times->m_tWindowStart + grace) {
                const double seconds =
                    std::chrono::duration<double>(now - times->m_tWindowStart).count();
                const auto nCame =
                    static_cast<double>(times->m_nBodyBytes - times->m_nWindowStartBytes);
                bOverdue = bOverdue || nCame < rate * seconds;
                times->m_tWindowStart = now;
                times->m_nWindowStartBytes = times->m_nBodyBytes;
            }
            // A connection leaves the set before libmicrohttpd closes its
            // socket, so the descriptor is still this connection's. Shutting
            // it down lets libmicrohttpd close the connection as a client's
            // hang-up.
            if (bOverdue && times->m_fd >= 0) {
                shutdown(times->m_fd, SHUT_RDWR);
                times->m_tDeadline = Clock::time_point::max();
                times->m_bBody = false;
            }
        }
    }
}
