// A small HTTP server of the tests' own on 127.0.0.1 (port 0) that answers
// every request with one scripted behaviour: a fixed reply, a reply cut in
// the middle of its body, silence, or a redirect to itself. It records the
// requests it read.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScriptedServer {
public:
    enum class Mode { Reply, CutBody, NeverAnswer, RedirectLoop };

    // `reply` is sent as the whole response (status line, headers, body) in
    // mode Reply; in mode CutBody it is the body, announced longer than it is.
    CScriptedServer(Mode mode, std::string reply = {});
    ~CScriptedServer();
    CScriptedServer(const CScriptedServer&) = delete;
    CScriptedServer& operator=(const CScriptedServer&) = delete;

    std::uint16_t Port() const { return m_nPort; }
    std::string Address(const std::string& path = "/") const;
    // The request heads read so far, in order.
    std::vector<std::string> Requests() const;
    // Connections accepted and not yet closed.
    int OpenConnections() const { return m_nOpen; }

    // A complete HTTP/1.0 response with the status and body.
    static std::string Response(int status, const std::string& body);

private:
    void Serve();
    void Answer(int fd, const std::string& head);
    // The request's head has arrived, and the body it announces.
    static bool WholeRequest(const std::string& request);

    Mode m_mode;
    std::string m_strReply;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::uint16_t m_nPort = 0;
    std::atomic<int> m_nOpen{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort();
