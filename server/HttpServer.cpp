#include "HttpServer.h"

#include "HttpResponse.h"
#include "RequestLog.h"
#include "VerifyUpload.h"

#include <microhttpd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

// One client connection, from accept to close.
struct CConnectionState {
    // The request under way, from its request line until it completes; a
    // request libmicrohttpd gives up on (its memory pool is exhausted) never
    // completes and is ended when the connection closes.
    struct CRequestContext* pRequest = nullptr;
    std::string strAddress;
    CRequestTimes times;
    // Whether it holds one of the slots for reading upload bodies.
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

void LogRequest(const CRequestContext& context, const char* ending)
{
    ::LogRequest(context.strMethod, context.strUri, context.nStatus, ending, context.tStart);
}

CConnectionState* StateOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<CConnectionState*>(info->socket_context) : nullptr;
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
            state->strAddress = ClientAddress(connection);
            server->m_policy.Opened(state->strAddress);
            server->m_deadlines.Opened(state->times, info != nullptr ? info->connect_fd : -1);
            *socketContext = state;
            return;
        }
        auto* state = static_cast<CConnectionState*>(*socketContext);
        if (state == nullptr)
            return;
        *socketContext = nullptr;
        server->EndUploadBody(*state);
        server->m_deadlines.Closed(state->times);
        server->m_policy.Closed(state->strAddress);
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
            if (state != nullptr)
                server->m_deadlines.HeadersIn(state->times, bBody);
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
            if (state != nullptr)
                server->m_deadlines.BodyCame(state->times, *uploadSize);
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
        if (state != nullptr && server->m_deadlines.BodyIn(state->times))
            server->EndUploadBody(*state);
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
        auto* server = static_cast<CHttpServer*>(cls);
        return server->m_policy.Admits(AddressText(address)) ? MHD_YES : MHD_NO;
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
            server->m_deadlines.RequestEnded(state->times);
        }
        delete context;
    }
};

bool CHttpServer::Start(const CListenAddress& address, const CHttpLimits& limits,
                        std::string& strError)
{
    Stop();
    m_policy.SetLimits(limits);
    m_deadlines.Start(limits);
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
    // The limit per address is the server's own (CAcceptPolicy): it counts
    // every connection from its accept to its close.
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
        m_deadlines.Stop();
        strError = "cannot listen on " + FormatListenAddress(address, address.nPort);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_pDaemon, MHD_DAEMON_INFO_BIND_PORT);
    m_nPort = info != nullptr ? info->port : address.nPort;
    return true;
}

bool CHttpServer::BeginUploadBody(CConnectionState& state)
{
    state.bUploadSlot = m_policy.TakeUploadSlot(state.strAddress);
    return state.bUploadSlot;
}

void CHttpServer::EndUploadBody(CConnectionState& state)
{
    if (!state.bUploadSlot)
        return;
    state.bUploadSlot = false;
    m_policy.ReturnUploadSlot(state.strAddress);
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
    m_deadlines.Stop();
}
