#include "HttpServer.h"

#include <microhttpd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// One request from its request line to its end.
struct CRequestContext {
    std::string strUri;
    std::chrono::steady_clock::time_point tStart = std::chrono::steady_clock::now();
    std::string strMethod = "-";
    int nStatus = 0;
    bool bHeadersSeen = false;
    bool bAnswered = false;
};

// The path of a raw URI, without the query, with control and non-ASCII
// bytes written as %XX and cut to a sane length, fit for the log.
std::string LoggablePath(std::string_view uri)
{
    constexpr std::size_t kMaxLogged = 200;
    const std::string_view path = uri.substr(0, uri.find('?'));
    std::string out;
    for (char c : path.substr(0, kMaxLogged)) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    if (path.size() > kMaxLogged)
        out += "...";
    return out;
}

const char* TerminationText(MHD_RequestTerminationCode code)
{
    switch (code) {
    case MHD_REQUEST_TERMINATED_COMPLETED_OK: return "ok";
    case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED: return "timeout";
    case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN: return "shutdown";
    case MHD_REQUEST_TERMINATED_CLIENT_ABORT: return "client-abort";
    default: return "error";
    }
}

using BodyPtr = std::shared_ptr<const std::string>;

void ReleaseBody(void* holder)
{
    delete static_cast<BodyPtr*>(holder);
}

// The response sends the reply's body in place; it holds a reference until
// libmicrohttpd is done with it.
MHD_Response* MakeResponse(const CHttpReply& reply)
{
    auto* holder = new BodyPtr(reply.pBody);
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        (*holder)->size(), const_cast<char*>((*holder)->data()), &ReleaseBody, holder);
    if (response == nullptr) {
        delete holder;
        return nullptr;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    // Table addresses may carry a player's e-mail: never pass them on.
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    if (reply.bListAllowedMethods)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    return response;
}

} // namespace

struct CHttpCallbacks {
    static void* OnUri(void*, const char* uri, MHD_Connection*)
    {
        auto* context = new CRequestContext;
        context->strUri = uri;
        return context;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char*, size_t* uploadSize, void** requestCls)
    {
        auto* server = static_cast<CHttpServer*>(cls);
        auto* context = static_cast<CRequestContext*>(*requestCls);
        if (context == nullptr) {
            context = new CRequestContext;
            context->strUri = url;
            *requestCls = context;
        }
        // libmicrohttpd closes the connection after a reply queued on the
        // first call, which comes as soon as the headers are in; replying on
        // the next call, once the request is complete, keeps it alive.
        if (!context->bHeadersSeen) {
            context->bHeadersSeen = true;
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            *uploadSize = 0; // a request body is read and dropped
            return MHD_YES;
        }
        if (context->bAnswered)
            return MHD_YES;
        context->bAnswered = true;
        context->strMethod = method;

        const std::string_view uri = context->strUri;
        const std::size_t question = uri.find('?');
        const std::string_view path = uri.substr(0, question);
        const std::string_view query = question == std::string_view::npos ? std::string_view() : uri.substr(question + 1);
        const CHttpReply reply = server->m_site.Handle(method, path, query, std::time(nullptr));

        MHD_Response* response = MakeResponse(reply);
        if (response == nullptr)
            return MHD_NO;
        context->nStatus = reply.nStatus;
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.nStatus), response);
        MHD_destroy_response(response);
        return queued;
    }

    static void OnCompleted(void*, MHD_Connection*, void** requestCls, MHD_RequestTerminationCode code)
    {
        auto* context = static_cast<CRequestContext*>(*requestCls);
        if (context == nullptr)
            return;
        *requestCls = nullptr;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - context->tStart).count();
        const std::string path = LoggablePath(context->strUri);
        if (context->nStatus != 0 && code == MHD_REQUEST_TERMINATED_COMPLETED_OK)
            std::fprintf(stderr, "%s %s %d %.3f ms\n", context->strMethod.c_str(), path.c_str(), context->nStatus, ms);
        else
            std::fprintf(stderr, "%s %s %s %.3f ms\n", context->strMethod.c_str(), path.c_str(),
                         TerminationText(code), ms);
        delete context;
    }
};

bool CHttpServer::Start(const CListenAddress& address, const CHttpLimits& limits, std::string& strError)
{
    Stop();
    // poll, not epoll: libmicrohttpd 0.9.75 with epoll leaves a connection
    // it gave up on (a query of a thousand fields exhausts its memory pool
    // before any reply can be built) hanging until the idle timeout; with
    // poll it is closed at once.
    unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    if (address.bIPv6)
        flags |= MHD_USE_IPv6;
    m_pDaemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &CHttpCallbacks::OnRequest, this,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address.addr),
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits.nThreads),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(limits.nConnectionMemory),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits.nConnectionLimit),
        MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned>(limits.nListenBacklog),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits.nIdleTimeout),
        MHD_OPTION_URI_LOG_CALLBACK, &CHttpCallbacks::OnUri, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &CHttpCallbacks::OnCompleted, nullptr,
        MHD_OPTION_END);
    if (m_pDaemon == nullptr) {
        strError = "cannot listen on " + FormatListenAddress(address, address.nPort);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_pDaemon, MHD_DAEMON_INFO_BIND_PORT);
    m_nPort = info != nullptr ? info->port : address.nPort;
    return true;
}

void CHttpServer::Stop()
{
    if (m_pDaemon != nullptr)
        MHD_stop_daemon(m_pDaemon);
    m_pDaemon = nullptr;
}
