#include "CurlHttpClient.h"

#include "CurlLibrary.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kAgentName = "Vokar";

struct Transfer {
    std::size_t limit = kReplyLimit;
    std::string body;
    bool bCut = false;  // the limit was reached and the transfer stopped there
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// One header line; a status line starts the headers of the next response
// (after a redirect), so only the final response's stay.
std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->headers.clear();
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string::npos || transfer->headers.size() >= 100)
        return bytes;
    std::string name = Trimmed(line.substr(0, colon));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    transfer->headers.emplace_back(std::move(name), Trimmed(line.substr(colon + 1)));
    return bytes;
}

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = transfer->limit - transfer->body.size();
    if (bytes <= room) {
        transfer->body.append(data, bytes);
        return bytes;
    }
    transfer->body.append(data, room);
    transfer->bCut = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
}

struct CurlDeleter {
    const CCurlLibrary* pCurl;
    void operator()(CURL* curl) const { pCurl->curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    const CCurlLibrary* pCurl;
    void operator()(curl_slist* list) const { pCurl->curl_slist_free_all(list); }
};

}  // namespace

CCurlHttpClient::CCurlHttpClient(HttpTimeouts timeouts, std::string library)
    : m_library(std::move(library)), m_timeouts(timeouts)
{}

void CCurlHttpClient::SetTimeouts(const HttpTimeouts& timeouts)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_timeouts = timeouts;
}

HttpReply CCurlHttpClient::Get(const std::string& url)
{
    return Perform(url, nullptr, std::string(), kReplyLimit);
}

HttpReply CCurlHttpClient::GetUpTo(const std::string& url, std::size_t limit)
{
    return Perform(url, nullptr, std::string(), limit);
}

HttpReply CCurlHttpClient::Post(const std::string& url, const std::string& body,
                                const std::string& contentType)
{
    return Perform(url, &body, contentType, kReplyLimit);
}

HttpReply CCurlHttpClient::Perform(const std::string& url, const std::string* pPostBody,
                                   const std::string& contentType, std::size_t limit)
{
    HttpTimeouts timeouts;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        timeouts = m_timeouts;
    }
    HttpReply reply;
    const CCurlLibrary* lib = CCurlLibrary::Get(m_library);
    if (!lib)
        return reply;  // not opened, as without a network
    const CCurlLibrary& c = *lib;
    std::unique_ptr<CURL, CurlDeleter> curl(c.curl_easy_init(), CurlDeleter{lib});
    if (!curl)
        return reply;
    std::unique_ptr<curl_slist, SlistDeleter> headers(
        c.curl_slist_append(nullptr, "Cache-Control: no-cache"), SlistDeleter{lib});
    if (headers)
        headers.reset(c.curl_slist_append(headers.release(), "Pragma: no-cache"));
    if (headers && pPostBody) {
        const std::string type = "Content-Type: " + contentType;
        headers.reset(c.curl_slist_append(headers.release(), type.c_str()));
    }
    if (headers && pPostBody)  // no "100-continue" wait before the body
        headers.reset(c.curl_slist_append(headers.release(), "Expect:"));

    Transfer transfer;
    transfer.limit = limit;
    CURL* h = curl.get();
    c.curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    c.curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    c.curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    c.curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    c.curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    c.curl_easy_setopt(h, CURLOPT_USERAGENT, kAgentName);
    c.curl_easy_setopt(h, CURLOPT_PROXY, "");  // direct, whatever the environment says
    c.curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    c.curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    c.curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    c.curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, KeepBody);
    c.curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    c.curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, KeepHeader);
    c.curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    if (pPostBody) {
        c.curl_easy_setopt(h, CURLOPT_POSTFIELDS, pPostBody->data());
        c.curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(pPostBody->size()));
    }

    const CURLcode result = c.curl_easy_perform(h);
    long status = 0;
    c.curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);

    const bool complete = result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.bCut);
    // Opened: the final page's status line and headers arrived. A server that
    // never answers, or cannot be reached, sends no status at all; after a
    // redirect, the last status is the redirect's own when its target could
    // not be reached or was refused (another host, a scheme other than HTTP),
    // and a redirect loop never reaches a final page either.
    const bool redirected = status >= 300 && status < 400;
    reply.bOpened = complete || (status != 0 && !redirected && result != CURLE_TOO_MANY_REDIRECTS);
    reply.bReadOk = complete;
    reply.body = std::move(transfer.body);
    reply.nStatus = status;
    reply.headers = std::move(transfer.headers);
    return reply;
}
