// Fakes of the online ports and of the game window's side, all writing into
// one log so that tests see the order of the steps.
#pragma once

#include "HttpClientPort.h"
#include "OnlineHost.h"
#include "StringTable.h"
#include "UrlOpener.h"

#include <string>
#include <vector>

// A reply as the client gives it: whether it opened, whether its body was
// read whole, and the body.
inline HttpReply Reply(bool opened, bool readOk, std::string body)
{
    HttpReply reply;
    reply.bOpened = opened;
    reply.bReadOk = readOk;
    reply.body = std::move(body);
    return reply;
}

struct CallLog {
    std::vector<std::string> calls;
};

class CFakeHttpClient : public IHttpClient {
public:
    CFakeHttpClient(CallLog& log, HttpReply reply) : m_log(log), m_reply(std::move(reply)) {}
    HttpReply Get(const std::string& url) override
    {
        m_log.calls.push_back("get " + url);
        return m_reply;
    }
    HttpReply Post(const std::string& url, const std::string& body,
                   const std::string& contentType) override
    {
        m_log.calls.push_back("post " + url + " " + std::to_string(body.size()) + " bytes " +
                              contentType);
        return Reply(true, true, "verified");
    }

private:
    CallLog& m_log;
    HttpReply m_reply;
};

class CFakeUrlOpener : public IUrlOpener {
public:
    explicit CFakeUrlOpener(CallLog& log, bool starts = true) : m_log(log), m_bStarts(starts) {}
    bool Open(const std::string& target) override
    {
        m_log.calls.push_back("open " + target);
        return m_bStarts;
    }

private:
    CallLog& m_log;
    bool m_bStarts;
};

class CFakeOnlineHost : public IOnlineHost {
public:
    explicit CFakeOnlineHost(CallLog& log, IHttpClient* http = nullptr,
                             IUrlOpener* opener = nullptr, OnlineSettings online = {})
        : m_log(log), m_pHttp(http), m_pOpener(opener), m_online(std::move(online))
    {}
    void ShowBusyCursor() override { m_log.calls.push_back("busy"); }
    void ShowArrowCursor() override { m_log.calls.push_back("arrow"); }
    void ShowMessage(int id) override { m_log.calls.push_back("message " + std::to_string(id)); }
    HttpReply Fetch(IHttpClient& client, const std::string& url) override
    {
        return client.Get(url);
    }
    void ShowGameLink() override { m_log.calls.push_back("link"); }
    IHttpClient* HttpClient() override { return m_pHttp; }
    IUrlOpener* UrlOpener() override { return m_pOpener; }
    const OnlineSettings& Online() const override { return m_online; }
    std::string FinishedGameReplay() override { return replay; }

    std::string replay;  // the finished game's replay the host gives

private:
    CallLog& m_log;
    IHttpClient* m_pHttp;
    IUrlOpener* m_pOpener;
    OnlineSettings m_online;
};
