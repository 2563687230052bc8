// The one HTTP request the game makes: a GET whose reply body is kept up to
// kReplyLimit bytes. The application hands the real client to the game
// window; tests a fake or the real one with short timeouts.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t kReplyLimit = 60000;

struct HttpReply {
    bool bOpened = false;  // the server answered with a status line and headers
    bool bReadOk = false;  // the body (up to kReplyLimit bytes) arrived whole
    std::string body;      // at most kReplyLimit bytes
};

struct HttpTimeouts {
    long connectMs = 5000;  // until the server accepts the connection
    long totalMs = 15000;   // the whole request, reply included
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // The waits of the requests that follow; a client without waits of its
    // own ignores them.
    virtual void SetTimeouts(const HttpTimeouts&) {}
    // Blocks until the reply is read or a timeout ends it; safe to call
    // from a worker thread.
    virtual HttpReply Get(const std::string& url) = 0;
};
