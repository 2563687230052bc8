// The deadlines of the requests on every open connection, kept by a thread
// of their own: a request's headers are due a few seconds after the
// connection opened or its previous request ended; a body must come at a
// least rate in every window from the end of the headers on, and headers
// and body together within the request's time. A connection that misses a
// deadline is shut down, which libmicrohttpd sees as the client's hang-up.
// The server's own work on a request has no deadline. Safe to call from any
// thread.
#pragma once

#include "HttpLimits.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_set>

// One connection's deadlines; only CRequestDeadlines reads and writes them,
// under its lock.
class CRequestTimes {
public:
    using Clock = std::chrono::steady_clock;

private:
    friend class CRequestDeadlines;

    int m_fd = -1;
    // When the next request's headers, or the body under way, must be in;
    // max() while a request is handled.
    Clock::time_point m_tDeadline = Clock::time_point::max();
    // When the request under way began: its headers were due from then.
    Clock::time_point m_tRequestStart = Clock::now();
    // A body being read: how many bytes so far, and how many had come when
    // the current window of its rate began.
    bool m_bBody = false;
    std::size_t m_nBodyBytes = 0;
    Clock::time_point m_tWindowStart;
    std::size_t m_nWindowStartBytes = 0;
};

class CRequestDeadlines {
public:
    CRequestDeadlines() = default;
    ~CRequestDeadlines() { Stop(); }
    CRequestDeadlines(const CRequestDeadlines&) = delete;
    CRequestDeadlines& operator=(const CRequestDeadlines&) = delete;

    // Takes the limits and starts the thread that enforces them.
    void Start(const CHttpLimits& limits);
    void Stop();

    // A connection on the socket fd opened: the first request's headers are
    // due. It must be closed here before its socket is.
    void Opened(CRequestTimes& times, int fd);
    void Closed(CRequestTimes& times);
    // The request's headers are in; when a body follows, its deadlines
    // start, else the request has none.
    void HeadersIn(CRequestTimes& times, bool bBody);
    void BodyCame(CRequestTimes& times, std::size_t nBytes);
    // The request's body is in: the server's own work has no deadline.
    // Whether a body was still being read (the thread had not cut it off).
    bool BodyIn(CRequestTimes& times);
    // The request ended: the next one's headers are due.
    void RequestEnded(CRequestTimes& times);

private:
    using Clock = CRequestTimes::Clock;

    // Disconnects the connections whose headers or bodies are overdue.
    void Enforce();

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::thread m_thread;
    CHttpLimits m_limits;
    std::unordered_set<CRequestTimes*> m_connections;
};
