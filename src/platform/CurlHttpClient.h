// The game's HTTP requests over libcurl's easy API: redirects followed (at
// most five, http and https only), the agent name sent, no cookies, no
// proxy, no cache; the body kept up to kReplyLimit bytes (or the limit
// asked for), where the transfer stops. An error status is an answer like
// any other: its body is read. libcurl is loaded at the first request; when
// it is missing, no request is opened.
#pragma once

#include "HttpClientPort.h"

#include <mutex>
#include <string>

class CCurlHttpClient : public IHttpClient {
public:
    static constexpr const char* kLibrary = "libcurl.so.4";

    // `library`: another file than kLibrary to load libcurl from.
    explicit CCurlHttpClient(HttpTimeouts timeouts = {}, std::string library = kLibrary);
    void SetTimeouts(const HttpTimeouts& timeouts) override;
    HttpReply Get(const std::string& url) override;
    HttpReply GetUpTo(const std::string& url, std::size_t limit) override;
    HttpReply Post(const std::string& url, const std::string& body,
                   const std::string& contentType) override;

private:
    // A GET, or a POST of *pPostBody.
    HttpReply Perform(const std::string& url, const std::string* pPostBody,
                      const std::string& contentType, std::size_t limit);

    const std::string m_library;
    std::mutex m_lock;  // the timeouts are set on one thread, read on another
    HttpTimeouts m_timeouts;
};
