// A UDP relay on 127.0.0.1 that makes a bad network of a good one, for the
// network play tests and the bench: each datagram is delayed (one way, plus
// jitter), lost, held back past later ones, or doubled, by a seeded random
// source. Each machine that sends to the proxy gets a socket of its own
// towards the target, so the target sees one address per machine.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

struct LinkConditions {
    int nOneWayMs = 0;    // each way: half the round trip added
    int nJitterMs = 0;    // a further 0..n ms on each datagram
    double dLoss = 0;     // the share of datagrams lost, each way
    double dReorder = 0;  // the share held back nReorderMs more
    int nReorderMs = 0;
    double dDuplicate = 0;  // the share sent twice
    unsigned nSeed = 1;
};

class CUdpProxy {
public:
    // Relays to 127.0.0.1:targetPort.
    CUdpProxy(int targetPort, LinkConditions conditions);
    ~CUdpProxy();
    CUdpProxy(const CUdpProxy&) = delete;
    CUdpProxy& operator=(const CUdpProxy&) = delete;

    // The port machines send to.
    int Port() const { return m_nPort; }
    // Bytes relayed for the machine at `clientPort`: to the target and back.
    struct Traffic {
        std::uint64_t nUp = 0;
        std::uint64_t nDown = 0;
    };
    std::map<int, Traffic> TrafficByClient() const;

private:
    struct Datagram {
        std::int64_t nDueUs = 0;
        int nSocket = -1;
        sockaddr_in to{};
        std::vector<char> bytes;
        bool operator>(const Datagram& other) const { return nDueUs > other.nDueUs; }
    };
    struct Client {
        sockaddr_in address{};
        int nSocket = -1;  // towards the target
        Traffic traffic;
    };

    void Run();
    // Schedules one received datagram by the conditions.
    void Relay(int socket, const sockaddr_in& to, const char* bytes, std::size_t length);

    LinkConditions m_conditions;
    sockaddr_in m_target{};
    int m_nSocket = -1;
    int m_nPort = 0;
    std::mt19937 m_random;
    mutable std::mutex m_lock;
    std::map<int, Client> m_clients;  // by the machine's port
    std::vector<Datagram> m_queue;    // a heap, soonest first
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
