// The HTTP side of the server, on GNU libmicrohttpd: a pool of threads, each
// with its own poll loop, bounded memory per connection, a long listen
// backlog and idle timeouts. Hands every request to the site and writes one
// line per request to standard error.
#pragma once

#include "ListenAddress.h"
#include "TopScoreSite.h"

#include <cstdint>
#include <string>

struct MHD_Daemon;

struct CHttpLimits {
    unsigned nThreads = 2;
    // Memory for one connection's request line, headers and reply head;
    // longer requests are answered 414 or 431.
    std::size_t nConnectionMemory = 64 * 1024;
    unsigned nConnectionLimit = 1000;
    unsigned nListenBacklog = 1024;
    // Seconds a connection may stay silent before it is closed.
    unsigned nIdleTimeout = 10;
};

class CHttpServer {
public:
    explicit CHttpServer(CTopScoreSite& site) : m_site(site) {}
    ~CHttpServer() { Stop(); }
    CHttpServer(const CHttpServer&) = delete;
    CHttpServer& operator=(const CHttpServer&) = delete;

    bool Start(const CListenAddress& address, const CHttpLimits& limits, std::string& strError);
    // The bound port (the chosen one when the address asked for port 0).
    std::uint16_t Port() const { return m_nPort; }
    // Closes the listening socket and every connection; waits for the threads.
    void Stop();

private:
    CTopScoreSite& m_site;
    MHD_Daemon* m_pDaemon = nullptr;
    std::uint16_t m_nPort = 0;

    friend struct CHttpCallbacks;
};
