// The writer threads of a score store: entries queued by AddLater wait here
// until a writer thread takes them, as many as came, in one batch; the
// store commits the batch (IBatchTarget::CommitBatch) and the writer calls
// every entry's done once with what became of it. Between two batches, and
// when the store asks for it (Wake), a writer thread does the store's own
// upkeep (IBatchTarget::BetweenBatches). Stop commits and answers what is
// still queued; an entry added after it is refused at once. Safe to call
// from any thread.
#pragma once

#include "ScoreStorage.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An entry waiting for its batch.
struct CPendingEntry {
    CScoreEntry entry;
    std::time_t now = 0;
    std::string strToken;
    IScoreStore::AddDone done;
};

// What a store does on the writer threads.
class IBatchTarget {
public:
    virtual ~IBatchTarget() = default;
    // Stores the batch; ids arrives sized to the batch and empty, and gets
    // the id of every entry stored.
    virtual void CommitBatch(const std::vector<CPendingEntry>& batch,
                             std::vector<std::optional<std::int64_t>>& ids) = 0;
    // Upkeep after each batch and after each Wake.
    virtual void BetweenBatches() = 0;
};

class CBatchWriter {
public:
    struct COptions {
        int nThreads = 1;
        // A batch takes at most this many entries.
        std::size_t nMaxBatch = 1;
        // A batch starts at most nGatherTime after its oldest entry came,
        // or sooner once nQuietTime passed without a new one, or once it
        // is full. Zero: at once.
        std::chrono::microseconds gatherTime{0};
        std::chrono::microseconds quietTime{0};
    };

    CBatchWriter(IBatchTarget& target, const COptions& options);
    ~CBatchWriter();
    CBatchWriter(const CBatchWriter&) = delete;
    CBatchWriter& operator=(const CBatchWriter&) = delete;

    // Starts the writer threads; until then entries are refused.
    void Start();
    // Commits and answers the queued entries, then ends the threads.
    void Stop();

    // Queues the entry, or, when stopped, calls done(false, 0) at once.
    void Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
             IScoreStore::AddDone done);

    // A writer thread calls BetweenBatches soon, also with nothing queued.
    void Wake();

private:
    void Run();
    // Waits while the batch may still grow; the lock is held.
    void Gather(std::unique_lock<std::mutex>& lock);

    IBatchTarget& m_target;
    const COptions m_options;

    std::mutex m_lock;
    std::condition_variable m_wake;
    // Entries waiting for a writer thread, oldest first.
    std::deque<CPendingEntry> m_queue;
    // When the oldest and the newest queued entry came.
    std::chrono::steady_clock::time_point m_tOldestQueued;
    std::chrono::steady_clock::time_point m_tNewestQueued;
    bool m_bStopped = true;
    bool m_bWoken = false;
    std::vector<std::thread> m_threads;
};
