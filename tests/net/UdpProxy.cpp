/*
 * A single thread does all the relaying. The constructor binds the listening socket, reads back
 * its port and only then starts Run, which polls the sockets, hands each datagram received to
 * Relay and sends what has come due. Relay never sends: it drops a datagram or queues it with a
 * due time. The lock guards the client map, which TrafficByClient reads from other threads; the
 * queue and, once Run has started, the random source belong to the relaying thread alone.
 */
#include "UdpProxy.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

std::int64_t NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Port 0 lets the kernel choose a free port, so each client's socket has an address of its own
// towards the target.
int BoundSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in any = Loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        throw std::runtime_error("the proxy cannot open a socket");
    return fd;
}

}  // namespace

CUdpProxy::CUdpProxy(int targetPort, LinkConditions conditions)
    : m_conditions(conditions), m_target(Loopback(targetPort)), m_random(conditions.nSeed)
{
    m_nSocket = BoundSocket();
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&bound), &length);
    m_nPort = ntohs(bound.sin_port);
    m_thread = std::thread([this] { Run(); });
}

CUdpProxy::~CUdpProxy()
{
    // Run sees the flag within one poll, 5 ms at most. The sockets are closed only after the join,
    // as the thread polls and sends on them until then; datagrams still queued are dropped.
    m_bStop = true;
    m_thread.join();
    for (const auto& [port, client] : m_clients)
        close(client.nSocket);
    close(m_nSocket);
}

std::map<int, CUdpProxy::Traffic> CUdpProxy::TrafficByClient() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    std::map<int, Traffic> traffic;
    for (const auto& [port, client] : m_clients)
        traffic[port] = client.traffic;
    return traffic;
}

void CUdpProxy::Relay(int socket, const sockaddr_in& to, const char* bytes, std::size_t length)
{
    // The draws lie in [0, 1), so a share of 0 never happens.
    std::uniform_real_distribution<double> chance(0, 1);
    if (chance(m_random) < m_conditions.dLoss)
        return;
    const int copies = chance(m_random) < m_conditions.dDuplicate ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy draws its own delay. With 40 ms one way, a jitter draw of 7 and a hold-back of
        // 30, the first copy is due after 77 ms; a second copy with the same draws is due 1 ms
        // later.
        std::int64_t delayMs = m_conditions.nOneWayMs;
        if (m_conditions.nJitterMs > 0)
            delayMs += std::uniform_int_distribution<int>(0, m_conditions.nJitterMs)(m_random);
        if (chance(m_random) < m_conditions.dReorder)
            delayMs += m_conditions.nReorderMs;
        Datagram datagram;
        datagram.nDueUs = NowUs() + delayMs * 1000 + copy * 1000;
        datagram.nSocket = socket;
        datagram.to = to;
        datagram.bytes.assign(bytes, bytes + length);
        m_queue.push_back(std::move(datagram));
        // The standard heap keeps the largest in front; std::greater turns it round so that the
        // front is the soonest due.
        std::push_heap(m_queue.begin(), m_queue.end(), std::greater<>());
    }
}

void CUdpProxy::Run()
{
    char buffer[65536];
    while (!m_bStop) {
        std::vector<pollfd> fds{{m_nSocket, POLLIN, 0}};
        // Runs parallel to fds: the 0 fills the listening socket's place, so fds[i] belongs to
        // clientPorts[i] from 1 on.
        std::vector<int> clientPorts{0};
        {
            // Released before the poll, so that TrafficByClient need not wait for it. Clients are
            // added by this thread only, so both lists still hold afterwards.
            const std::lock_guard<std::mutex> lock(m_lock);
            for (const auto& [port, client] : m_clients)
                if (client.nSocket >= 0) {
                    fds.push_back({client.nSocket, POLLIN, 0});
                    clientPorts.push_back(port);
                }
        }
        int waitMs = 5;
        // Rounded down to wake early, not late: due in 2300 us waits 2 ms, overdue waits 0.
        if (!m_queue.empty())
            waitMs = static_cast<int>(
                std::clamp<std::int64_t>((m_queue.front().nDueUs - NowUs()) / 1000, 0, 5));
        poll(fds.data(), fds.size(), waitMs);

        const std::lock_guard<std::mutex> lock(m_lock);
        if (fds[0].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = recvfrom(m_nSocket, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got > 0) {
                // A port not seen before makes an entry with socket -1, which is opened just
                // below.
                Client& client = m_clients[ntohs(from.sin_port)];
                if (client.nSocket < 0) {
                    client.address = from;
                    client.nSocket = BoundSocket();
                }
                // Counted before Relay draws its chances, so lost datagrams are included and
                // doubled ones count once.
                client.traffic.nUp += static_cast<std::uint64_t>(got);
                Relay(client.nSocket, m_target, buffer, static_cast<std::size_t>(got));
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            Client& client = m_clients[clientPorts[i]];
            const ssize_t got = recv(client.nSocket, buffer, sizeof buffer, 0);
            if (got <= 0)
                continue;
            client.traffic.nDown += static_cast<std::uint64_t>(got);
            // Sent from the listening socket, so the machine sees the answer come from the port it
            // sent to.
            Relay(m_nSocket, client.address, buffer, static_cast<std::size_t>(got));
        }
        const std::int64_t now = NowUs();
        while (!m_queue.empty() && m_queue.front().nDueUs <= now) {
            // Moves the soonest datagram to the back, where the reference stays good until
            // pop_back.
            std::pop_heap(m_queue.begin(), m_queue.end(), std::greater<>());
            const Datagram& datagram = m_queue.back();
            sendto(datagram.nSocket, datagram.bytes.data(), datagram.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&datagram.to), sizeof datagram.to);
            m_queue.pop_back();
        }
    }
}
