// The HTTP side of the server, on GNU libmicrohttpd: a pool of threads, each
// with its own poll loop, bounded memory per connection, a long listen
// backlog, idle timeouts, a limit of connections per client address (of
// every connection, whatever it is doing), a deadline for a request's
// headers, a least rate and a deadline for its body, and a bound on the
// upload bodies read at once. Hands every request to the site and
// writes one line per request to standard error. A replay upload is read
// (up to kMaxUploadBytes), its connection suspended and its check handed to
// the check queue; the connection resumes with the check's reply. A
// submission's connection is suspended likewise until its entry is
// committed, so that the threads serve others meanwhile and the store can
// commit many entries at once.
#pragma once

#include "CheckQueue.h"
#include "ListenAddress.h"
#include "TopScoreSite.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

struct MHD_Daemon;
struct CConnectionState;

struct CHttpLimits {
    unsigned nThreads = 2;
    // Memory for one connection's request line, headers and reply head;
    // longer requests are answered 414 or 431.
    std::size_t nConnectionMemory = 64 * 1024;
    unsigned nConnectionLimit = 1000;
    // Connections one client address may hold open at once; more are
    // refused at once, so that one address cannot take every slot.
    unsigned nConnectionsPerAddress = 64;
    // The last quarter of the slots is kept for addresses that hold fewer
    // than this many connections, so that a few busy addresses cannot lock
    // the others out.
    unsigned nFewConnections = 4;
    // Seconds from a connection's start, or from the end of its previous
    // request, to the end of the next request's headers; a client that
    // trickles its headers slower is disconnected.
    unsigned nHeaderTimeout = 5;
    // A request body must come at this many bytes a second at least, in
    // every window of nBodyGraceMs from the end of the headers on; and
    // headers and body together within nRequestTimeout seconds. A client
    // that sends slower, or stalls, is disconnected.
    std::size_t nMinBodyRate = 16 * 1024;
    unsigned nBodyGraceMs = 2000;
    unsigned nRequestTimeout = 20;
    // Replay uploads whose bodies are read at once, in all and from one
    // address; more are answered 503 before their bodies are read.
    unsigned nUploadsReading = 32;
    unsigned nUploadsReadingPerAddress = 2;
    unsigned nListenBacklog = 1024;
    // Seconds a connection may stay silent before it is closed.
    unsigned nIdleTimeout = 10;
    CCheckLimits checks;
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
    // Ends the replay checks (a queued one is answered 503, a running one
    // finishes), then closes the listening socket and every connection;
    // waits for the threads.
    void Stop();

private:
    // Disconnects the connections whose headers or bodies are overdue.
    void EnforceDeadlines();
    // Whether a new connection from this address is taken (libmicrohttpd's
    // accept policy).
    bool Admits(const std::string& address);
    // Takes a slot for reading an upload's body; false when none is free.
    bool BeginUploadBody(CConnectionState& state);
    void EndUploadBody(CConnectionState& state);
    // Counts a submission handed to the store; false once the server stops.
    bool BeginSubmission();
    void EndSubmission();

    CTopScoreSite& m_site;
    CCheckQueue m_checks;
    MHD_Daemon* m_pDaemon = nullptr;
    std::uint16_t m_nPort = 0;
    std::chrono::seconds m_headerTimeout{5};
    CHttpLimits m_limits;

    // Every open connection and how many each address holds; its deadlines
    // and body count are read and written under the lock.
    std::mutex m_connectionsLock;
    std::unordered_set<CConnectionState*> m_connections;
    std::unordered_map<std::string, unsigned> m_perAddress;
    // Upload bodies being read, in all and by address.
    unsigned m_nUploadsReading = 0;
    std::unordered_map<std::string, unsigned> m_uploadsPerAddress;
    std::condition_variable m_deadlineWake;
    bool m_bStopDeadlines = false;
    std::thread m_deadlineThread;

    // Submissions whose connections wait for the store.
    std::mutex m_submissionsLock;
    std::condition_variable m_submissionsDone;
    unsigned m_nPendingSubmissions = 0;
    bool m_bSubmissionsStopped = false;

    friend struct CHttpCallbacks;
};
