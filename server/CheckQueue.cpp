#include "CheckQueue.h"

void CCheckQueue::Start(const CCheckLimits& limits)
{
    Stop();
    std::lock_guard lock(m_lock);
    m_limits = limits;
    m_bStopped = false;
    for (unsigned i = 0; i < m_limits.nThreads; ++i)
        m_workers.emplace_back(&CCheckQueue::Work, this);
}

CCheckQueue::EAdmission CCheckQueue::Add(const std::string& address, Job job)
{
    {
        std::lock_guard lock(m_lock);
        if (m_bStopped)
            return EAdmission::Stopped;
        unsigned& nOwn = m_pendingByAddress[address];
        if (nOwn >= m_limits.nPendingPerAddress) {
            if (nOwn == 0)
                m_pendingByAddress.erase(address);
            return EAdmission::AddressBusy;
        }
        if (m_nPending >= m_limits.nPending) {
            if (nOwn == 0)
                m_pendingByAddress.erase(address);
            return EAdmission::Full;
        }
        ++nOwn;
        ++m_nPending;
        m_queue.push_back({address, std::move(job)});
    }
    m_wake.notify_one();
    return EAdmission::Queued;
}

void CCheckQueue::Release(const std::string& address)
{
    std::lock_guard lock(m_lock);
    const auto own = m_pendingByAddress.find(address);
    if (own != m_pendingByAddress.end() && --own->second == 0)
        m_pendingByAddress.erase(own);
    --m_nPending;
}

void CCheckQueue::Work()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStopped || !m_queue.empty(); });
        if (m_bStopped)
            return;
        CItem item = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        item.job(true);
        Release(item.strAddress);
        lock.lock();
    }
}

void CCheckQueue::Stop()
{
    std::deque<CItem> dropped;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_lock);
        m_bStopped = true;
        dropped.swap(m_queue);
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (CItem& item : dropped) {
        item.job(false);
        Release(item.strAddress);
    }
    for (std::thread& worker : workers)
        worker.join();
}
