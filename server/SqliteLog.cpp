#include "SqliteLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// The log is copied into the database at most this long after a write, or
// sooner once this many entries have come in.
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
constexpr std::uint64_t kCheckpointAfterEntries = 2000;

// A restart of the log waits this long for readers still reading from it:
// a table page reads for well under a millisecond.
constexpr int kRestartWaitMs = 20;
// Before the writer restarts the log, the checkpoint thread copies it in up
// to this many passes, until the writer added at most kRestartLeftover
// pages during the last one.
constexpr int kCatchUpPasses = 6;
constexpr int kRestartLeftover = 250;
// A log frame: a page and its 24-byte header; the log starts with 32 bytes.
constexpr std::uint64_t kFrameHeader = 24;
constexpr std::uint64_t kLogHeader = 32;

}  // namespace

CSqliteLog::CSqliteLog(std::uint64_t nLogLimit, const std::atomic<std::uint64_t>& generation)
    : m_nGeneration(generation), m_nLogLimit(nLogLimit)
{}

CSqliteLog::~CSqliteLog() { Stop(); }

bool CSqliteLog::Attach(CSqliteConnection& writer, std::mutex& writeLock, std::string& strError)
{
    m_pWriter = &writer;
    m_pWriteLock = &writeLock;
    // The log restarts once it passes the limit (KeepBounded), and a
    // restarted log is cut back to it on disk.
    const auto pageSize = static_cast<std::uint64_t>(
        std::max(512LL, std::stoll("0" + writer.QueryText("PRAGMA page_size"))));
    m_nLogLimitFrames = static_cast<int>(std::clamp<std::uint64_t>(
        (std::max(m_nLogLimit, kLogHeader) - kLogHeader) / (pageSize + kFrameHeader), 1,
        std::numeric_limits<int>::max() / 2));
    m_nCatchUpAtFrames = m_nLogLimitFrames;
    m_nRestartAtFrames = 2 * m_nLogLimitFrames;
    m_bCatchUpAsked = false;
    m_bCatchUpWanted = false;
    m_bRestartReady = false;
    m_nLogFrames = 0;
    const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(m_nLogLimit);
    if (writer.QueryText(sizeLimit.c_str()) != std::to_string(m_nLogLimit)) {
        strError = writer.LastError();
        return false;
    }
    sqlite3_wal_hook(writer.Get(), &CSqliteLog::OnLogCommitted, this);
    return true;
}

void CSqliteLog::Start(const std::string& path)
{
    Stop();
    m_bStopCheckpoints = false;
    m_checkpointer = std::thread(&CSqliteLog::RunCheckpoints, this, path);
}

void CSqliteLog::Stop()
{
    if (!m_checkpointer.joinable())
        return;
    {
        std::lock_guard lock(m_checkpointLock);
        m_bStopCheckpoints = true;
    }
    m_checkpointWake.notify_all();
    m_checkpointer.join();
}

void CSqliteLog::NoteStored(std::uint64_t nBefore, std::uint64_t nStored)
{
    if ((nBefore + nStored) / kCheckpointAfterEntries != nBefore / kCheckpointAfterEntries)
        m_checkpointWake.notify_one();
}

int CSqliteLog::OnLogCommitted(void* pLog, sqlite3* /*db*/, const char* /*dbName*/, int nFrames)
{
    static_cast<CSqliteLog*>(pLog)->m_nLogFrames.store(nFrames, std::memory_order_relaxed);
    return SQLITE_OK;
}

void CSqliteLog::KeepBounded()
{
    const int nFrames = m_nLogFrames.load(std::memory_order_relaxed);
    if (!m_bRestartReady.exchange(false, std::memory_order_acq_rel) &&
        nFrames < m_nRestartAtFrames) {
        if (nFrames >= m_nCatchUpAtFrames && !m_bCatchUpAsked) {
            m_bCatchUpAsked = true;
            {
                std::lock_guard lock(m_checkpointLock);
                m_bCatchUpWanted = true;
            }
            m_checkpointWake.notify_one();
        }
        return;
    }
    int rc;
    {
        std::lock_guard write(*m_pWriteLock);
        // Waits for the checkpoint thread's pass under way, if any.
        std::lock_guard run(m_checkpointRunLock);
        m_pWriter->SetBusyTimeout(kRestartWaitMs);
        rc = sqlite3_wal_checkpoint_v2(m_pWriter->Get(), nullptr, SQLITE_CHECKPOINT_RESTART,
                                       nullptr, nullptr);
        m_pWriter->SetBusyTimeout(CSqliteConnection::kBusyTimeoutMs);
    }
    m_bCatchUpAsked = false;
    if (rc == SQLITE_OK) {
        m_nCatchUpAtFrames = m_nLogLimitFrames;
        m_nRestartAtFrames = 2 * m_nLogLimitFrames;
    } else {
        // Readers held the log: they are let be until it has grown by half
        // the limit more.
        m_nCatchUpAtFrames = nFrames + m_nLogLimitFrames / 2;
        m_nRestartAtFrames = nFrames + m_nLogLimitFrames;
    }
}

void CSqliteLog::RunCheckpoints(const std::string& path)
{
    CSqliteConnection db;
    std::string strError;
    if (!db.Open(path, false, strError) || !db.Exec("PRAGMA synchronous=NORMAL", strError)) {
        std::fprintf(stderr, "glidex-topscore: no checkpoint connection: %s\n", strError.c_str());
        return;
    }
    // PASSIVE copies what no reader still needs and never blocks writers;
    // what it leaves is taken by a later round. Returns the pages copied.
    auto copy = [&db] {
        int nLog = 0;
        int nCopied = 0;
        sqlite3_wal_checkpoint_v2(db.Get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &nLog, &nCopied);
        return nCopied;
    };
    std::unique_lock lock(m_checkpointLock);
    while (!m_bStopCheckpoints) {
        m_checkpointWake.wait_for(lock, kCheckpointInterval, [this] {
            return m_bStopCheckpoints || m_bCatchUpWanted ||
                   m_nGeneration.load(std::memory_order_acquire) >=
                       m_nCheckpointed + kCheckpointAfterEntries;
        });
        const bool bCatchUp = std::exchange(m_bCatchUpWanted, false);
        const std::uint64_t generation = m_nGeneration.load(std::memory_order_acquire);
        if (generation == m_nCheckpointed && !bCatchUp)
            continue;
        lock.unlock();
        {
            std::lock_guard run(m_checkpointRunLock);
            int nCopied = copy();
            // The log passed its limit: passes follow one another until
            // what the writer added meanwhile is little, so that the
            // writer's restart, which copies that, is short.
            for (int pass = 1;
                 bCatchUp && pass < kCatchUpPasses &&
                 m_nLogFrames.load(std::memory_order_relaxed) - nCopied > kRestartLeftover;
                 ++pass)
                nCopied = copy();
        }
        if (bCatchUp)
            m_bRestartReady.store(true, std::memory_order_release);
        lock.lock();
        m_nCheckpointed = generation;
    }
}
