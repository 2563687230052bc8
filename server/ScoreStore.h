// The score database: SQLite in WAL mode, one writer connection behind a
// mutex, a pool of reader connections (one per concurrently reading thread,
// SqliteReaders.h) and a background thread that checkpoints the log, so that
// no request waits for the disk to flush. New entries go to a writer thread
// that commits whatever came in within a moment in one transaction (group
// commit): a commit writes each changed page once, and the pages an entry
// changes (the table's last page, the rank counts of its playground) are
// mostly those of the other entries of its batch. The writer's connection
// runs without triggers: it keeps the rank counts itself, each count row the
// batch changes added to once (BatchCounts.h), so anything else it ever
// writes to scores must keep them too. Safe to call from any thread.
//
// The log is kept near a size limit (SqliteLog.h): the writer thread
// restarts it between two batches once the checkpoint thread caught up.
// Verifications write outside the batches; each wakes the writer thread,
// which keeps the log bounded after them as after its batches.
#pragma once

#include "BatchCounts.h"
#include "BatchWriter.h"
#include "ScoreStorage.h"
#include "SqliteConnection.h"
#include "SqliteLog.h"
#include "SqliteReaders.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CScoreStore : public IScoreStore, private IBatchTarget {
public:
    // The newest schema version this program knows.
    static int SchemaVersion();

    // 64 MiB, some 16,000 pages. Under a steady stream of submissions the
    // log grows by about 150 MB/s, so the writer restarts it two or three
    // times a second, stopping each time for some 5 to 10 ms (the last few
    // hundred pages and two flushes); a smaller limit stops it more often
    // for as long. The file stays under the limit and what comes in while
    // the checkpoint thread catches up: about 90 MB.
    static constexpr std::uint64_t kDefaultLogLimit = std::uint64_t{64} << 20;

    // nLogLimit: the size in bytes past which the writer restarts the log.
    explicit CScoreStore(std::uint64_t nLogLimit = kDefaultLogLimit);
    ~CScoreStore() override;
    CScoreStore(const CScoreStore&) = delete;
    CScoreStore& operator=(const CScoreStore&) = delete;

    // Opens or creates the database and brings its schema up to date. Refuses
    // a database written by a newer version.
    bool Open(const std::string& path, std::string& strError);
    void Close() override;

    // Stores the entry as made at the given time, with its token, and sets
    // nId. When this returns true the entry is committed to the write-ahead
    // log. Waits for the entry's batch.
    bool Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
             std::int64_t& nId) override;

    // Queues the entry for the writer thread, which calls done after the
    // commit of the entry's batch (or its failure).
    void AddLater(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                  AddDone done) override;

    // Grows with every stored or verified entry; what was read at one value
    // stays valid until it changes.
    std::uint64_t Generation() const override
    {
        return m_nGeneration.load(std::memory_order_acquire);
    }

    // The best nLimit entries of one playground size, best first, ties by
    // age; nDay 0 means all days, else only entries of that local day.
    bool Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows) override;

    // The newest entry of that table with this name, score and e-mail
    // (without its rank). Returns false on a database error; bFound tells
    // whether one exists.
    bool Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
              const std::string& strEmail, CTableRow& row, bool& bFound) override;

    // Sets row.nRank: one more than the entries of that table above it. A
    // handful of index lookups, however deep the entry lies.
    bool Rank(int nPlayground, int nDay, CTableRow& row) override;

    bool FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound) override;
    bool MarkVerified(std::int64_t nId, const CVerifiedReplay& replay,
                      EMarkOutcome& outcome) override;
    bool LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state) override;

private:
    enum class EBatchOutcome {
        Stored,   // every entry not refused
        Refused,  // none: one more entry is marked refused, to store the rest again
        Failed,   // none, the transaction rolled back
    };

    // Between batches: restarts the log once it has passed the limit.
    void BetweenBatches() override;
    // Stores the batch in one transaction.
    void CommitBatch(const std::vector<CPendingEntry>& batch,
                     std::vector<std::optional<std::int64_t>>& ids) override;
    // One attempt at the batch's transaction, without the entries marked
    // refused: the counts of its entries, then the entries; sets the ids of
    // the entries stored.
    EBatchOutcome StoreBatch(const std::vector<CPendingEntry>& batch, std::vector<bool>& refused,
                             std::vector<std::optional<std::int64_t>>& ids);
    // Stores one entry inside the open transaction.
    bool Insert(const CPendingEntry& pending, const CBatchCounts::CTies& ties, std::int64_t& nId);

    std::mutex m_writeLock;
    CSqliteConnection m_writer;
    CSqliteStatement m_insert, m_addToCount, m_gameUsed, m_markVerified, m_keepReplay,
        m_dropReplays;
    // The low bits each rank level leaves out, by level.
    std::vector<int> m_nLevelShifts;
    // The connections the table pages read through.
    CSqliteReaders m_readers;
    std::atomic<std::uint64_t> m_nGeneration{0};

    // Entries waiting for the writer thread, which commits them in batches
    // and keeps the log bounded between them and after verifications.
    CBatchWriter m_batches;
    // The checkpoint thread and the log's limit.
    CSqliteLog m_log;
};
