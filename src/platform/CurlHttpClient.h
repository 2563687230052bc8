// The game's HTTP GET over libcurl's easy API: redirects followed (at most
// five, http and https only), the agent name sent, no cookies, no proxy, no
// cache; the body kept up to kReplyLimit bytes, where the transfer stops.
// An error status is an answer like any other: its body is read.
#pragma once

#include "HttpClientPort.h"

struct HttpTimeouts {
    long connectMs = 5000;   // until the server accepts the connection
    long totalMs = 15000;    // the whole request, reply included
};

class CCurlHttpClient : public IHttpClient {
public:
    explicit CCurlHttpClient(HttpTimeouts timeouts = {});
    HttpReply Get(const std::string& url) override;

private:
    HttpTimeouts m_timeouts;
};
