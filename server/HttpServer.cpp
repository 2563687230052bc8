#include "HttpServer.h"

#include "ReplyHeaders.h"

#include "VerifyUpload.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

using Clock = std::chrono::steady_clock;

// One client connection, from accept to close.
struct CConnectionState {
    int fd = -1;
    // The request under way, from its request line until it completes; a
    // request libmicrohttpd gives up on (its memory pool is exhausted) never
    // completes and is ended when the connection closes.
    struct CRequestContext* pRequest = nullptr;
    std::string strAddress;
    // When the next request's headers, or the body under way, must be in;
    // max() while a request is handled.
    Clock::time_point tDeadline = Clock::time_point::max();
    // When the request under way began: its headers were due from then.
    Clock::time_point tRequestStart = Clock::now();
    // A body being read: how many bytes so far, and how many had come when
    // the current window of its rate began; and whether it holds one of the
    // upload slots.
    bool bBody = false;
    std::size_t nBodyBytes = 0;
    Clock::time_point tWindowStart;
    std::size_t nWindowStartBytes = 0;
    bool bUploadSlot = false;
};

// One request from its request line to its end.
struct CRequestContext {
    std::string strUri;
    std::chrono::steady_clock::time_point tStart = std::chrono::steady_clock::now();
    std::string strMethod = "-";
    int nStatus = 0;
    bool bHeadersSeen = false;
    bool bAnswered = false;
    // A replay upload: its body as read so far. Whether the request was
    // handed on, its connection suspended until it is done (an upload to
    // the check queue, a submission to the store's writer), and the reply
    // made there, set before the connection resumes.
    bool bUpload = false;
    std::string strBody;
    bool bDispatched = false;
    std::optional<CHttpReply> laterReply;
};

namespace {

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

// Writes the request's line to the log: its status when it was answered and
// completed, else how it ended.
void LogRequest(const CRequestContext& context, const char* ending)
{
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - context.tStart).count();
    const std::string path = LoggablePath(context.strUri);
    if (ending == nullptr)
        std::fprintf(stderr, "%s %s %d %.3f ms\n", context.strMethod.c_str(), path.c_str(),
                     context.nStatus, ms);
    else
        std::fprintf(stderr, "%s %s %s %.3f ms\n", context.strMethod.c_str(), path.c_str(), ending,
                     ms);
}

CConnectionState* StateOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<CConnectionState*>(info->socket_context) : nullptr;
}

using BodyPtr = std::shared_ptr<const std::string>;

void ReleaseBody(void* holder) { delete static_cast<BodyPtr*>(holder); }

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
    bool bHeaders = MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                            reply.pszContentType) == MHD_YES;
    for (const auto& [name, value] : reply.headers)
        bHeaders =
            bHeaders && MHD_add_response_header(response, name.c_str(), value.c_str()) == MHD_YES;
    bHeaders =
        bHeaders && AddCommonHeaders(response) &&
        (!reply.bListAllowedMethods || MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW,
                                                               reply.szAllowedMethods) == MHD_YES);
    if (!bHeaders) {
        MHD_destroy_response(response);
        return nullptr;
    }
    return response;
}

std::string_view PathOf(std::string_view uri) { return uri.substr(0, uri.find('?')); }

std::string_view QueryOf(std::string_view uri)
{
    const std::size_t question = uri.find('?');
    return question == std::string_view::npos ? std::string_view() : uri.substr(question + 1);
}

// A declared body longer than an upload may be.
bool TooLongForAnUpload(const char* contentLength)
{
    char* end = nullptr;
    const unsigned long long length = std::strtoull(contentLength, &end, 10);
    return end == contentLength || length > kMaxUploadBytes;
}

// An IP address as text, the key of its share of connections and checks.
std::string AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (address == nullptr)
        return text;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// The client's IP address as text.
std::string ClientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return AddressText(info != nullptr ? info->client_addr : nullptr);
}

// Whether the request announces a body.
bool HasBody(MHD_Connection* connection)
{
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length != nullptr)
        return std::strtoull(length, nullptr, 10) != 0;
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                       MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr;
}

}  // namespace

struct CHttpCallbacks {
    static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code)
    {
        auto* server = static_cast<CHttpServer*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* state = new CConnectionState;
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            state->fd = info != nullptr ? info->connect_fd : -1;
            state->strAddress = ClientAddress(connection);
            std::lock_guard lock(server->m_connectionsLock);
            state->tRequestStart = Clock::now();
            state->tDeadline = state->tRequestStart + server->m_headerTimeout;
            server->m_connections.insert(state);
            ++server->m_perAddress[state->strAddress];
            *socketContext = state;
            return;
        }
        auto* state = static_cast<CConnectionState*>(*socketContext);
        if (state == nullptr)
            return;
        *socketContext = nullptr;
        server->EndUploadBody(*state);
        {
            std::lock_guard lock(server->m_connectionsLock);
            server->m_connections.erase(state);
            const auto held = server->m_perAddress.find(state->strAddress);
            if (held != server->m_perAddress.end() && --held->second == 0)
                server->m_perAddress.erase(held);
        }
        if (state->pRequest != nullptr) {
            LogRequest(*state->pRequest, "dropped");
            delete state->pRequest;
        }
        delete state;
    }

    static void* OnUri(void*, const char* uri, MHD_Connection* connection)
    {
        auto* context = new CRequestContext;
        context->strUri = uri;
        if (CConnectionState* state = StateOf(connection)) {
            if (state->pRequest != nullptr) {
                LogRequest(*state->pRequest, "dropped");
                delete state->pRequest;
            }
            state->pRequest = context;
        }
        return context;
    }

    static MHD_Result Answer(MHD_Connection* connection, CRequestContext& context,
                             const char* method, const CHttpReply& reply)
    {
        context.bAnswered = true;
        context.strMethod = method;
        MHD_Response* response = MakeResponse(reply);
        if (response == nullptr)
            return MHD_NO;
        context.nStatus = reply.nStatus;
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(reply.nStatus), response);
        MHD_destroy_response(response);
        return queued;
    }

    // Suspends the connection of a complete upload and queues its check; the
    // worker sets the reply and resumes the connection, whose next call
    // answers it. A check refused by the queue resumes it at once.
    static MHD_Result StartCheck(CHttpServer& server, MHD_Connection* connection,
                                 CRequestContext& context)
    {
        context.bDispatched = true;
        MHD_suspend_connection(connection);
        CTopScoreSite& site = server.m_site;
        const CCheckQueue::EAdmission admission = server.m_checks.Add(
            ClientAddress(connection), [&site, connection, &context](bool bRun) {
                context.laterReply = bRun ? site.Verify(QueryOf(context.strUri), context.strBody)
                                          : CTopScoreSite::ChecksStopped();
                MHD_resume_connection(connection);
            });
        if (admission != CCheckQueue::EAdmission::Queued) {
            context.laterReply = admission == CCheckQueue::EAdmission::Stopped
                                     ? CTopScoreSite::ChecksStopped()
                                     : CTopScoreSite::TooManyChecks();
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    // Suspends the connection of a submission and hands the entry to the
    // store; the reply comes once the entry's batch has committed, and
    // resumes the connection. While the server stops, a submission is
    // answered on this thread instead.
    static MHD_Result StartSubmission(CHttpServer& server, MHD_Connection* connection,
                                      CRequestContext& context, const char* method)
    {
        if (!server.BeginSubmission()) {
            const std::string_view uri = context.strUri;
            return Answer(
                connection, context, method,
                server.m_site.Handle(method, PathOf(uri), QueryOf(uri), std::time(nullptr)));
        }
        context.bDispatched = true;
        MHD_suspend_connection(connection);
        server.m_site.Submit(QueryOf(context.strUri), std::time(nullptr),
                             [&server, connection, &context](CHttpReply reply) {
                                 context.laterReply = std::move(reply);
                                 MHD_resume_connection(connection);
                                 server.EndSubmission();
                             });
        return MHD_YES;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url,
                                const char* method, const char*, const char* uploadData,
                                size_t* uploadSize, void** requestCls)
    {
        auto* server = static_cast<CHttpServer*>(cls);
        auto* context = static_cast<CRequestContext*>(*requestCls);
        if (context == nullptr) {
            context = static_cast<CRequestContext*>(OnUri(nullptr, url, connection));
            *requestCls = context;
        }
        // libmicrohttpd closes the connection after a reply queued on the
        // first call, which comes as soon as the headers are in; replying on
        // the next call, once the request is complete, keeps it alive.
        CConnectionState* state = StateOf(connection);
        if (!context->bHeadersSeen) {
            context->bHeadersSeen = true;
            const bool bBody = HasBody(connection);
            if (state != nullptr) {
                std::lock_guard lock(server->m_connectionsLock);
                // A body must follow at the least rate, and the whole
                // request come within the request's time.
                state->bBody = bBody;
                state->nBodyBytes = 0;
                state->tWindowStart = Clock::now();
                state->nWindowStartBytes = 0;
                state->tDeadline = bBody
                                       ? state->tRequestStart +
                                             std::chrono::seconds(server->m_limits.nRequestTimeout)
                                       : Clock::time_point::max();
            }
            if (std::string_view(method) == "POST" && PathOf(context->strUri) == kVerifyPath) {
                context->bUpload = true;
                // Too large a body is refused before a byte of it is read.
                const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                                 MHD_HTTP_HEADER_CONTENT_LENGTH);
                if (length != nullptr && TooLongForAnUpload(length))
                    return Answer(connection, *context, method, CTopScoreSite::UploadTooLarge());
                // So are bodies beyond those the server reads at once: what
                // they would hold in memory is bounded.
                if (bBody && (state == nullptr || !server->BeginUploadBody(*state)))
                    return Answer(connection, *context, method, CTopScoreSite::UploadsBusy());
            }
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            if (state != nullptr) {
                std::lock_guard lock(server->m_connectionsLock);
                state->nBodyBytes += *uploadSize;
            }
            if (context->bUpload && !context->bAnswered) {
                // A body sent without a length (in chunks) that grows too
                // large: libmicrohttpd takes no reply in the middle of a
                // body, so the connection is closed.
                if (*uploadSize > kMaxUploadBytes - context->strBody.size())
                    return MHD_NO;
                context->strBody.append(uploadData, *uploadSize);
            }
            *uploadSize = 0;  // any other request body is read and dropped
            return MHD_YES;
        }
        // The body is in (or there was none): the server's own work has no
        // deadline.
        if (state != nullptr && state->bBody) {
            server->EndUploadBody(*state);
            std::lock_guard lock(server->m_connectionsLock);
            state->bBody = false;
            state->tDeadline = Clock::time_point::max();
        }
        if (context->bAnswered)
            return MHD_YES;
        if (context->laterReply)
            return Answer(connection, *context, method, *context->laterReply);
        if (context->bDispatched)
            return MHD_YES;
        if (context->bUpload)
            return StartCheck(*server, connection, *context);

        const std::string_view uri = context->strUri;
        if (CTopScoreSite::StoresEntry(method, PathOf(uri)))
            return StartSubmission(*server, connection, *context, method);
        const CHttpReply reply =
            server->m_site.Handle(method, PathOf(uri), QueryOf(uri), std::time(nullptr));
        return Answer(connection, *context, method, reply);
    }

    static MHD_Result OnAccept(void* cls, const sockaddr* address, socklen_t)
    {
        return static_cast<CHttpServer*>(cls)->Admits(AddressText(address)) ? MHD_YES : MHD_NO;
    }

    static void OnCompleted(void* cls, MHD_Connection* connection, void** requestCls,
                            MHD_RequestTerminationCode code)
    {
        auto* server = static_cast<CHttpServer*>(cls);
        auto* context = static_cast<CRequestContext*>(*requestCls);
        if (context == nullptr)
            return;
        *requestCls = nullptr;
        LogRequest(*context, context->nStatus != 0 && code == MHD_REQUEST_TERMINATED_COMPLETED_OK
                                 ? nullptr
                                 : TerminationText(code));
        if (CConnectionState* state = StateOf(connection)) {
            if (state->pRequest == context)
                state->pRequest = nullptr;
            server->EndUploadBody(*state);
            std::lock_guard lock(server->m_connectionsLock);
            state->bBody = false;
            state->tRequestStart = Clock::now();
            state->tDeadline = state->tRequestStart + server->m_headerTimeout;
        }
        delete context;
    }
};

bool CHttpServer::Start(const CListenAddress& address, const CHttpLimits& limits,
                        std::string& strError)
{
    Stop();
    m_limits = limits;
    m_headerTimeout = std::chrono::seconds(limits.nHeaderTimeout);
    m_checks.Start(limits.checks);
    // poll, not epoll: libmicrohttpd 0.9.75 with epoll leaves a connection
    // it gave up on (a query of a thousand fields exhausts its memory pool
    // before any reply can be built) hanging until the idle timeout; with
    // poll it is closed at once.
    unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME;
    if (address.bIPv6)
        flags |= MHD_USE_IPv6;
    {
        std::lock_guard lock(m_submissionsLock);
        m_bSubmissionsStopped = false;
    }
    // The limit per address is the server's own (Admits): it counts every
    // connection from its accept to its close.
    m_pDaemon = MHD_start_daemon(
        flags, 0, &CHttpCallbacks::OnAccept, this, &CHttpCallbacks::OnRequest, this,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address.addr),
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits.nThreads),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(limits.nConnectionMemory),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits.nConnectionLimit),
        MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned>(limits.nListenBacklog),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits.nIdleTimeout),
        MHD_OPTION_URI_LOG_CALLBACK, &CHttpCallbacks::OnUri, nullptr, MHD_OPTION_NOTIFY_COMPLETED,
        &CHttpCallbacks::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
        &CHttpCallbacks::OnConnection, this, MHD_OPTION_END);
    if (m_pDaemon == nullptr) {
        m_checks.Stop();
        strError = "cannot listen on " + FormatListenAddress(address, address.nPort);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_pDaemon, MHD_DAEMON_INFO_BIND_PORT);
    m_nPort = info != nullptr ? info->port : address.nPort;
    m_bStopDeadlines = false;
    m_deadlineThread = std::thread(&CHttpServer::EnforceDeadlines, this);
    return true;
}

void CHttpServer::EnforceDeadlines()
{
    const auto grace = std::chrono::milliseconds(m_limits.nBodyGraceMs);
    const double rate = static_cast<double>(m_limits.nMinBodyRate);
    std::unique_lock lock(m_connectionsLock);
    while (!m_bStopDeadlines) {
        m_deadlineWake.wait_for(lock, std::chrono::milliseconds(100));
        const Clock::time_point now = Clock::now();
        for (CConnectionState* state : m_connections) {
            bool bOverdue = now >= state->tDeadline;
            // A body comes at the least rate in every window of the grace's
            // length: one that stalls is cut off within two windows.
            if (state->bBody && now >= state->tWindowStart + grace) {
                const double seconds =
                    std::chrono::duration<double>(now - state->tWindowStart).count();
                const auto nCame =
                    static_cast<double>(state->nBodyBytes - state->nWindowStartBytes);
                bOverdue = bOverdue || nCame < rate * seconds;
                state->tWindowStart = now;
                state->nWindowStartBytes = state->nBodyBytes;
            }
            // A connection leaves the set before libmicrohttpd closes its
            // socket, so the descriptor is still this connection's. Shutting
            // it down lets libmicrohttpd close the connection as a client's
            // hang-up.
            if (bOverdue && state->fd >= 0) {
                shutdown(state->fd, SHUT_RDWR);
                state->tDeadline = Clock::time_point::max();
                state->bBody = false;
            }
        }
    }
}

bool CHttpServer::Admits(const std::string& address)
{
    std::lock_guard lock(m_connectionsLock);
    const auto held = m_perAddress.find(address);
    const unsigned nHeld = held != m_perAddress.end() ? held->second : 0;
    if (nHeld >= m_limits.nConnectionsPerAddress)
        return false;
    const std::size_t nOpen = m_connections.size();
    return nHeld < m_limits.nFewConnections ||
           nOpen < m_limits.nConnectionLimit - m_limits.nConnectionLimit / 4;
}

bool CHttpServer::BeginUploadBody(CConnectionState& state)
{
    std::lock_guard lock(m_connectionsLock);
    unsigned& nFromAddress = m_uploadsPerAddress[state.strAddress];
    if (m_nUploadsReading >= m_limits.nUploadsReading ||
        nFromAddress >= m_limits.nUploadsReadingPerAddress) {
        if (nFromAddress == 0)
            m_uploadsPerAddress.erase(state.strAddress);
        return false;
    }
    ++nFromAddress;
    ++m_nUploadsReading;
    state.bUploadSlot = true;
    return true;
}

void CHttpServer::EndUploadBody(CConnectionState& state)
{
    std::lock_guard lock(m_connectionsLock);
    if (!state.bUploadSlot)
        return;
    state.bUploadSlot = false;
    --m_nUploadsReading;
    const auto held = m_uploadsPerAddress.find(state.strAddress);
    if (held != m_uploadsPerAddress.end() && --held->second == 0)
        m_uploadsPerAddress.erase(held);
}

bool CHttpServer::BeginSubmission()
{
    std::lock_guard lock(m_submissionsLock);
    if (m_bSubmissionsStopped)
        return false;
    ++m_nPendingSubmissions;
    return true;
}

void CHttpServer::EndSubmission()
{
    std::lock_guard lock(m_submissionsLock);
    if (--m_nPendingSubmissions == 0)
        m_submissionsDone.notify_all();
}

void CHttpServer::Stop()
{
    // Every suspended connection is resumed before the daemon stops: the
    // queued checks are answered, and the submissions the store holds are
    // committed and answered (the store outlives the server).
    m_checks.Stop();
    {
        std::unique_lock lock(m_submissionsLock);
        m_bSubmissionsStopped = true;
        m_submissionsDone.wait(lock, [this] { return m_nPendingSubmissions == 0; });
    }
    if (m_pDaemon != nullptr)
        MHD_stop_daemon(m_pDaemon);
    m_pDaemon = nullptr;
    if (m_deadlineThread.joinable()) {
        {
            std::lock_guard lock(m_connectionsLock);
            m_bStopDeadlines = true;
        }
        m_deadlineWake.notify_all();
        m_deadlineThread.join();
    }
}
