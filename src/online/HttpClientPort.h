// The one HTTP request the game makes: a GET whose reply body is kept up to
// kReplyLimit bytes. The application installs the real client at start;
// tests install a fake or the real one with short timeouts.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t kReplyLimit = 60000;

struct HttpReply {
    bool bOpened = false;  // the server answered with a status line and headers
    bool bReadOk = false;  // the body (up to kReplyLimit bytes) arrived whole
    std::string body;      // at most kReplyLimit bytes
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Blocks until the reply is read or a timeout ends it; safe to call
    // from a worker thread.
    virtual HttpReply Get(const std::string& url) = 0;
};

void SetHttpClient(IHttpClient* client);
IHttpClient* GetHttpClient();
