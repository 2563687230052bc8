// The score database on a shared PostgreSQL server, for several server
// processes serving one table. Each request thread borrows a connection
// from a small pool (at most one per thread at a time; none is shared
// without the pool's lock). A connection that breaks is dropped, and the
// next request opens a new one, so the store comes back by itself when the
// database does; while it is away every call returns false at once. New
// entries are stored by a few writer threads of the store's own, so that no
// HTTP thread waits for a commit: each takes whatever entries are queued
// and stores them with one call of scores_add (PgScoreSql.h, step 5), one
// transaction and one commit for the batch, while the other writers'
// batches commit beside it and the database flushes their commits at once.
#pragma once

#include "BatchWriter.h"
#include "PgConnection.h"
#include "ScoreStorage.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CPgScoreStore : public IScoreStore, private IBatchTarget {
public:
    // The newest schema version this program knows.
    static int SchemaVersion();

    CPgScoreStore();
    ~CPgScoreStore() override;
    CPgScoreStore(const CPgScoreStore&) = delete;
    CPgScoreStore& operator=(const CPgScoreStore&) = delete;

    // Connects, brings the schema up to date (refusing one written by a
    // newer version) and prepares the statements. Messages never hold the
    // URI's password.
    bool Open(const std::string& uri, std::string& strError);
    void Close() override;

    bool Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
             std::int64_t& nId) override;
    // Queues the entry for a writer thread, which calls done after its
    // commit (or failure).
    void AddLater(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                  AddDone done) override;
    std::uint64_t Generation() const override
    {
        return m_nGeneration.load(std::memory_order_acquire);
    }
    bool Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows) override;
    bool Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
              const std::string& strEmail, CTableRow& row, bool& bFound) override;
    bool Rank(int nPlayground, int nDay, CTableRow& row) override;
    bool FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound) override;
    bool MarkVerified(std::int64_t nId, const CVerifiedReplay& replay,
                      EMarkOutcome& outcome) override;
    bool LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state) override;

private:
    class CLease;

    std::unique_ptr<CPgConnection> Connect(std::string& strError);
    std::unique_ptr<CPgConnection> Acquire();
    void Release(std::unique_ptr<CPgConnection> conn);
    // Runs a read on a pooled connection; a connection found broken is
    // replaced once, since a read may safely be repeated.
    template <typename Read>
    bool RunRead(Read read);
    bool MigrateSchema(CPgConnection& conn, std::string& strError);
    void NoteFailure(const std::string& message);
    void NoteSuccess();
    enum class EBatchOutcome {
        Stored,   // every entry, ids in the batch's order
        Refused,  // none: the database refused the statement
        Unknown,  // the connection failed; the batch may or may not be stored
    };

    // Stores the batch in one transaction, or, when the database refuses
    // that, entry by entry.
    void CommitBatch(const std::vector<CPendingEntry>& batch,
                     std::vector<std::optional<std::int64_t>>& ids) override;
    void BetweenBatches() override {}
    EBatchOutcome AddBatch(const std::vector<CPendingEntry>& batch, std::vector<std::int64_t>& ids);

    std::string m_strUri;
    std::mutex m_poolLock;
    std::vector<std::unique_ptr<CPgConnection>> m_idle;
    std::atomic<std::uint64_t> m_nGeneration{0};
    // Whether the last attempt failed, so that an outage is logged once
    // when it starts and once when it ends.
    std::atomic<bool> m_bDown{false};

    // Entries waiting for a writer thread.
    CBatchWriter m_batches;
};
