#include "HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

bool CHttpResult::HasHeader(std::string_view nameAndValue) const
{
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    return lower(strHeaders).find(lower(nameAndValue)) != std::string::npos;
}

std::string CHttpResult::Header(const std::string& name) const
{
    const std::string head = "\r\n" + strHeaders + "\r\n";
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (head.compare(at, name.size() + 2, name + ": ") == 0) {
            const std::size_t from = at + name.size() + 2;
            return head.substr(from, head.find("\r\n", from) - from);
        }
    }
    return "";
}

int Connect(std::uint16_t port, const char* fromAddress)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (inet_pton(AF_INET, fromAddress, &from.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

CHttpResult SendRaw(std::uint16_t port, std::string_view request, const char* fromAddress)
{
    CHttpResult result;
    const int fd = Connect(port, fromAddress);
    if (fd < 0)
        return result;
    // The server may answer and close before it has read everything (an
    // oversized request), so write errors are not fatal.
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0)
            break;
        char buf[16384];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            result.bClosedByServer = true;
            break;
        }
        reply.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);

    const std::size_t headEnd = reply.find("\r\n\r\n");
    if (reply.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos)
        return result;
    result.nStatus = std::stoi(reply.substr(9, 3));
    result.strHeaders = reply.substr(0, headEnd);
    result.strBody = reply.substr(headEnd + 4);
    return result;
}

CHttpResult Request(std::uint16_t port, std::string_view target, std::string_view method,
                    const char* fromAddress)
{
    std::string request;
    request += method;
    request += ' ';
    request += target;
    request += " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    return SendRaw(port, request, fromAddress);
}
