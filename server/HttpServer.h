// The HTTP side of the server, on GNU libmicrohttpd: a pool of threads, each
// with its own poll loop, bounded memory per connection, a long listen
// backlog, idle timeouts, a limit of connections per client address (of
// every connection, whatever it is doing) and a bound on the upload bodies
// read at once (AcceptPolicy.h), a deadline for a request's headers, a
// least rate and a deadline for its body (RequestDeadlines.h). Hands every
// request to the site and writes one line per request to standard error
// (RequestLog.h). A replay upload is read (up to kMaxUploadBytes), its
// connection suspended and its check handed to the check queue; the
// connection resumes with the check's reply. A submission's connection is
// suspended likewise until its entry is committed, so that the threads
// serve others meanwhile and the store can commit many entries at once.
#pragma once

#include "AcceptPolicy.h"
#include "CheckQueue.h"
#include "HttpLimits.h"
#include "ListenAddress.h"
#include "RequestDeadlines.h"
#include "TopScoreSite.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

struct MHD_Daemon;
struct CConnectionState;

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
    // Takes a slot for reading an upload's body; false when none is free.
    bool BeginUploadBody(CConnectionState& state);
    // Gives back the connection's slot, if it holds one.
    void EndUploadBody(CConnectionState& state);
    // Counts a submission handed to the store; false once the server stops.
    bool BeginSubmission();
    void EndSubmission();

    CTopScoreSite& m_site;
    CCheckQueue m_checks;
    MHD_Daemon* m_pDaemon = nullptr;
    std::uint16_t m_nPort = 0;
    // The shares of connections and upload bodies per address, and the
    // deadlines of every open connection's requests.
    CAcceptPolicy m_policy;
    CRequestDeadlines m_deadlines;

    // Submissions whose connections wait for the store.
    std::mutex m_submissionsLock;
    std::condition_variable m_submissionsDone;
    unsigned m_nPendingSubmissions = 0;
    bool m_bSubmissionsStopped = false;

    friend struct CHttpCallbacks;
};
