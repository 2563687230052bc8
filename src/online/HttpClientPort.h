// The game's HTTP requests: the score's GET, whose reply body is kept up to
// kReplyLimit bytes, the upload of the game's replay after it, and the
// downloads of the table's data and of a replay. The application hands the
// real client to the game window; tests a fake or the real one with short
// timeouts.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr std::size_t kReplyLimit = 60000;

struct HttpReply {
    bool bOpened = false;  // the server answered with a status line and headers
    bool bReadOk = false;  // the body (up to kReplyLimit bytes) arrived whole
    std::string body;      // at most kReplyLimit bytes
    long nStatus = 0;      // the final response's status; 0 without one
    // The final response's headers, names in small letters, values trimmed.
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the header `name`, in any case; empty without it.
    std::string Header(std::string_view name) const
    {
        const auto sameLetter = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        };
        for (const auto& [key, value] : headers)
            if (std::ranges::equal(key, name, sameLetter))
                return value;
        return {};
    }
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
    // A GET whose body may be up to `limit` bytes.
    virtual HttpReply GetUpTo(const std::string& url, std::size_t limit)
    {
        (void)limit;
        return Get(url);
    }
    // A POST of `body` as `contentType`, its reply kept like a GET's. A
    // client that cannot post answers "not opened".
    virtual HttpReply Post(const std::string& url, const std::string& body,
                           const std::string& contentType)
    {
        (void)url;
        (void)body;
        (void)contentType;
        return {};
    }
};
