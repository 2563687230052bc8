// The replay checks, away from the HTTP threads: a few worker threads take
// checks from a bounded queue. Each client address may have a few checks
// pending (queued or running) at once, and the queue as a whole a few more;
// beyond that a check is refused at once, so that nobody can make the
// server play games without end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct CCheckLimits {
    unsigned nThreads = 2;
    unsigned nPending = 16;           // queued and running, from everybody
    unsigned nPendingPerAddress = 2;  // from one client address
};

class CCheckQueue {
public:
    // bRun is true when a worker runs the check, false when the queue stops
    // before it came to it; either way the job is called exactly once.
    using Job = std::function<void(bool bRun)>;

    enum class EAdmission { Queued, AddressBusy, Full, Stopped };

    CCheckQueue() = default;
    ~CCheckQueue() { Stop(); }
    CCheckQueue(const CCheckQueue&) = delete;
    CCheckQueue& operator=(const CCheckQueue&) = delete;

    void Start(const CCheckLimits& limits);
    // Queues the job for the address, or refuses it (the job is then not
    // called).
    EAdmission Add(const std::string& address, Job job);
    // Refuses new checks, calls the queued jobs with false, lets the running
    // ones finish and waits for the workers.
    void Stop();

private:
    struct CItem {
        std::string strAddress;
        Job job;
    };

    void Work();
    void Release(const std::string& address);

    CCheckLimits m_limits;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<CItem> m_queue;
    std::unordered_map<std::string, unsigned> m_pendingByAddress;
    std::size_t m_nPending = 0;
    bool m_bStopped = true;
    std::vector<std::thread> m_workers;
};
