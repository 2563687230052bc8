// Clients that hold connections open: one address cannot lock the others
// out, and headers sent too slowly are cut off.
#include "ServerFixture.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <iostream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Raises the soft limit of open files towards the hard one; false when it
// stays below what the test needs.
bool EnoughFileDescriptors(rlim_t needed)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur < needed) {
        limit.rlim_cur = std::min(limit.rlim_max, std::max<rlim_t>(needed, 4096));
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= needed;
}

// True when the server closes the socket within the time.
bool ClosedWithin(int fd, std::chrono::milliseconds timeout)
{
    const Clock::time_point end = Clock::now() + timeout;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buf[256];
            if (recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0)
                return true;
        }
    }
    return false;
}

// Whether the server has closed the socket, once what it sent is read.
bool IsClosed(int fd)
{
    char buf[4096];
    for (;;) {
        const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0)
            return true;
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

// A line of /proc/PID/status in KiB ("VmHWM", "VmRSS"); -1 when missing.
long StatusKib(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

}  // namespace

// A thousand connections from sixteen addresses that trickle: half stop in
// their headers, half send most of a large upload body and then stall. A
// page from another address is served at once, the server's memory stays
// bounded, and every trickler is cut off within a few seconds.
TEST(ConnectionLimitTest, TricklersFromManyAddressesLeaveTheTableServedAndAreCutOff)
{
    constexpr int kAddresses = 16;
    constexpr int kPerAddress = 63;
    if (!EnoughFileDescriptors(kAddresses * kPerAddress + 100))
        GTEST_SKIP() << "ulimit -n is below " << kAddresses * kPerAddress + 100;
    CTempDir dir;
    CServerProcess server(dir.Path() + "/t.db", dir.Path() + "/log");
    ASSERT_TRUE(server.Start({"--header-timeout", "2"})) << server.Log();

    const std::string body(200 * 1024, 'x');
    const std::string upload =
        "POST /glidex/verify?id=1&token=" + std::string(32, 'a') +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size() + 4096) +
        "\r\n\r\n" + body;
    const std::string header = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: a";
    std::vector<int> tricklers;
    for (int a = 0; a < kAddresses; ++a) {
        const std::string from = "127.0.0." + std::to_string(2 + a);
        for (int i = 0; i < kPerAddress; ++i) {
            const int fd = Connect(server.Port(), from.c_str());
            if (fd < 0)
                continue;
            tricklers.push_back(fd);
            const std::string& start = i % 2 ? upload : header;
            send(fd, start.data(), start.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const Clock::time_point start = Clock::now();
    const CHttpResult page = Request(server.Port(), "/", "GET", "127.0.0.1");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long hwm = StatusKib(server.Pid(), "VmHWM");
    std::cout << "page beside " << tricklers.size() << " tricklers: " << seconds * 1000
              << " ms; server peak memory " << hwm / 1024 << " MiB\n";
    EXPECT_EQ(page.nStatus, 200);
    EXPECT_LT(seconds, 1.0);
    // Some 500 upload bodies of 200 KiB would be 100 MiB. AddressSanitizer
    // keeps freed memory in quarantine, so its peak says nothing of this.
    EXPECT_GT(hwm, 0);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(hwm, 48 * 1024);
#endif

    // Headers are due after 2 s; a body must keep coming in every 2 s, so
    // one that stalls is cut within 4 s.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(4500));
    int nOpen = 0;
    for (int fd : tricklers) {
        nOpen += IsClosed(fd) ? 0 : 1;
        close(fd);
    }
    EXPECT_EQ(nOpen, 0) << "tricklers still connected 4.5 s on";
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}

TEST(ConnectionLimitTest, SlowSocketsFromOneAddressLeaveTheOthersServed)
{
    constexpr int kSlowSockets = 1000;
    if (!EnoughFileDescriptors(kSlowSockets + 100))
        GTEST_SKIP() << "ulimit -n is below " << kSlowSockets + 100;
    CTempDir dir;
    CServerProcess server(dir.Path() + "/t.db", dir.Path() + "/log");
    ASSERT_TRUE(server.Start()) << server.Log();

    // Every socket starts a request and stops in the middle of a header.
    std::vector<int> slow;
    for (int i = 0; i < kSlowSockets; ++i) {
        const int fd = Connect(server.Port(), "127.0.0.1");
        ASSERT_GE(fd, 0) << i;
        slow.push_back(fd);
        const std::string start = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: a";
        send(fd, start.data(), start.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const Clock::time_point start = Clock::now();
    const CHttpResult reply =
        Request(server.Port(), std::string(kSubmitPath) + "?" + kGameQuery, "GET", "127.0.0.2");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "submission from 127.0.0.2 beside " << kSlowSockets
              << " slow sockets: " << seconds * 1000 << " ms\n";
    EXPECT_EQ(reply.nStatus, 200);
    EXPECT_NE(reply.strBody.find(kMarker), std::string::npos);
    EXPECT_LT(seconds, 1.0);

    for (int fd : slow)
        close(fd);
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}

TEST(ConnectionLimitTest, HeadersTrickledPastTheDeadlineAreCutOff)
{
    CTempDir dir;
    CServerProcess server(dir.Path() + "/t.db", dir.Path() + "/log");
    ASSERT_TRUE(server.Start({"--header-timeout", "1"})) << server.Log();

    // One header byte every 200 ms keeps the connection from ever being
    // idle; the deadline ends it all the same.
    const int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    const std::string start = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    bool bClosed = false;
    const Clock::time_point begin = Clock::now();
    while (!bClosed && Clock::now() - begin < std::chrono::seconds(4)) {
        send(fd, "a", 1, MSG_NOSIGNAL);
        bClosed = ClosedWithin(fd, std::chrono::milliseconds(200));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    EXPECT_TRUE(bClosed);
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 2.5);
    close(fd);

    // A prompt request on a connection of the same age is answered.
    EXPECT_EQ(Request(server.Port(), "/").nStatus, 200);
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}
