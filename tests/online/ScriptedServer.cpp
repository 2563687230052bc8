/*
 * Plays an HTTP server on the loopback address that answers, cuts off, redirects or stays silent
 * as its mode says. The constructor opens the port and starts one thread, which takes connections
 * one after another, records each request and answers it. The record is shared with the test under
 * a mutex. The destructor wakes the thread through a pipe, waits for it and only then closes the
 * descriptors.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

int ListenOnLoopback(std::uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a client that has hung up into an error return; without it SIGPIPE
        // would end the test program.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

CScriptedServer::CScriptedServer(Mode mode, std::string reply)
    : m_mode(mode), m_strReply(std::move(reply))
{
    m_listenFd = ListenOnLoopback(m_nPort);
    if (m_listenFd < 0 || pipe2(m_stopPipe, O_CLOEXEC) != 0)
        return;
    // Started last: the port is known and already listening, so a client can connect as soon as
    // the constructor returns.
    m_thread = std::thread([this] { Serve(); });
}

CScriptedServer::~CScriptedServer()
{
    if (m_stopPipe[1] >= 0) {
        // The byte is never read, so the pipe stays readable and stops both the outer poll and the
        // one inside a half-read request.
        const char stop = 1;
        (void)!write(m_stopPipe[1], &stop, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listenFd, m_stopPipe[0], m_stopPipe[1]})
        if (fd >= 0)
            close(fd);
}

std::string CScriptedServer::Address(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_nPort) + path;
}

// With the blank line found at offset 100 and a Content-Length of 20, the request is whole at 100
// + 4 + 20 = 124 bytes. A match beyond the head belongs to the body and doesn't count.
bool CScriptedServer::WholeRequest(const std::string& request)
{
    const std::size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    const std::string name = "\r\nContent-Length: ";
    const std::size_t at = request.find(name);
    if (at == std::string::npos || at > end)
        return true;
    const std::size_t length = std::stoul(request.substr(at + name.size()));
    return request.size() >= end + 4 + length;
}

std::vector<std::string> CScriptedServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string CScriptedServer::Response(int status, const std::string& body)
{
    return "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void CScriptedServer::Serve()
{
    std::vector<int> held;  // connections left unanswered until the end
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_nOpen;
        // Read the request head, and the body its Content-Length announces.
        std::string head;
        char buf[4096];
        while (!WholeRequest(head)) {
            pollfd p[2] = {{fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
            // After 5 seconds without data the request is taken as it is, recorded and answered.
            if (poll(p, 2, 5000) <= 0 || p[1].revents)
                break;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            head.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(head);
        }
        if (m_mode == Mode::NeverAnswer) {
            // Kept open, so the client meets silence and not a closed connection.
            held.push_back(fd);
            continue;
        }
        Answer(fd, head);
        shutdown(fd, SHUT_RDWR);
        close(fd);
        --m_nOpen;
    }
    for (int fd : held) {
        close(fd);
        --m_nOpen;
    }
}

void CScriptedServer::Answer(int fd, const std::string& head)
{
    switch (m_mode) {
    case Mode::Reply: SendAll(fd, m_strReply); break;
    case Mode::CutBody:
        // Announces four times what it sends: for 500 bytes the head says 2000, and then the
        // connection closes.
        SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                        std::to_string(m_strReply.size() * 4) + "\r\n\r\n" + m_strReply);
        break;
    case Mode::RedirectLoop: {
        // Back to the same address, for ever.
        const std::size_t start = head.find(' ') + 1;
        // For "GET /a HTTP/1.1" start is 4 and the target is "/a". The address gives up its last
        // character, the slash, because the target brings its own.
        const std::string target = head.substr(start, head.find(' ', start) - start);
        SendAll(fd, "HTTP/1.0 302 Found\r\nLocation: " + Address().substr(0, Address().size() - 1) +
                        target + "\r\nContent-Length: 0\r\n\r\n");
        break;
    }
    case Mode::NeverAnswer: break;
    }
}

// Takes a free port and releases it at once, so that a connection to it finds no listener. Returns
// 0 if no port could be had.
std::uint16_t ClosedPort()
{
    std::uint16_t port = 0;
    const int fd = ListenOnLoopback(port);
    if (fd >= 0)
        close(fd);
    return port;
}
