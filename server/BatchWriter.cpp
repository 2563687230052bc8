#include "BatchWriter.h"

#include <algorithm>
#include <utility>

namespace {

CBatchWriter::COptions AtLeastOne(CBatchWriter::COptions options)
{
    options.nThreads = std::max(1, options.nThreads);
    options.nMaxBatch = std::max<std::size_t>(1, options.nMaxBatch);
    return options;
}

}  // namespace

CBatchWriter::CBatchWriter(IBatchTarget& target, const COptions& options)
    : m_target(target), m_options(AtLeastOne(options))
{}

CBatchWriter::~CBatchWriter() { Stop(); }

void CBatchWriter::Start()
{
    Stop();
    {
        std::lock_guard lock(m_lock);
        m_bStopped = false;
        m_bWoken = false;
    }
    for (int i = 0; i < m_options.nThreads; ++i)
        m_threads.emplace_back(&CBatchWriter::Run, this);
}

void CBatchWriter::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_bStopped = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void CBatchWriter::Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                       IScoreStore::AddDone done)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_bStopped) {
            m_tNewestQueued = std::chrono::steady_clock::now();
            if (m_queue.empty())
                m_tOldestQueued = m_tNewestQueued;
            m_queue.push_back({entry, now, strToken, std::move(done)});
            // A writer thread waits for the first entry, or, gathering a
            // batch, for a full one.
            if (m_queue.size() == 1 || m_queue.size() == m_options.nMaxBatch)
                m_wake.notify_one();
            return;
        }
    }
    done(false, 0);
}

void CBatchWriter::Wake()
{
    {
        std::lock_guard lock(m_lock);
        m_bWoken = true;
    }
    m_wake.notify_one();
}

void CBatchWriter::Gather(std::unique_lock<std::mutex>& lock)
{
    while (!m_bStopped && !m_queue.empty() && m_queue.size() < m_options.nMaxBatch) {
        const auto start =
            std::min(m_tOldestQueued + m_options.gatherTime, m_tNewestQueued + m_options.quietTime);
        if (std::chrono::steady_clock::now() >= start)
            break;
        m_wake.wait_until(lock, start);
    }
}

void CBatchWriter::Run()
{
    std::vector<CPendingEntry> batch;
    std::vector<std::optional<std::int64_t>> ids;
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStopped || !m_queue.empty() || m_bWoken; });
        if (m_queue.empty() && std::exchange(m_bWoken, false)) {
            lock.unlock();
            m_target.BetweenBatches();
            lock.lock();
            continue;
        }
        if (m_queue.empty())
            return;  // stopped, and every queued entry is answered
        Gather(lock);
        while (!m_queue.empty() && batch.size() < m_options.nMaxBatch) {
            batch.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        }
        // What is left waited for this batch: it goes as soon as it is
        // full or quiet.
        m_tOldestQueued = std::chrono::steady_clock::now();
        if (batch.empty())
            continue;  // another writer thread took them while this one gathered
        lock.unlock();
        ids.assign(batch.size(), std::nullopt);
        m_target.CommitBatch(batch, ids);
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].done(ids[i].has_value(), ids[i].value_or(0));
        batch.clear();
        m_target.BetweenBatches();
        lock.lock();
    }
}
