#include "ScoreStore.h"

#include "BatchCounts.h"
#include "ScoreSql.h"
#include "SqliteSchema.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace {

// A batch gathers the entries that come within a millisecond of its first
// one, or until it holds 512; under load the entries that came while the
// previous batch committed are older than that and go at once. It starts
// sooner when no entry came for 100 microseconds: the players answered by
// the previous batch have mostly sent their next entries by then, and
// waiting longer only leaves the writer idle.
constexpr CBatchWriter::COptions kBatches{.nThreads = 1,
                                          .nMaxBatch = 512,
                                          .gatherTime = std::chrono::milliseconds(1),
                                          .quietTime = std::chrono::microseconds(100)};

}  // namespace

int CScoreStore::SchemaVersion() { return SqliteSchemaVersion(); }

CScoreStore::CScoreStore(std::uint64_t nLogLimit)
    : m_batches(*this, kBatches), m_log(nLogLimit, m_nGeneration)
{}

CScoreStore::~CScoreStore() { Close(); }

bool CScoreStore::Open(const std::string& path, std::string& strError)
{
    Close();
    m_readers.SetPath(path);
    if (!m_writer.Open(path, true, strError))
        return false;
    // The first statement reads the file: a file that is not a database
    // fails here with SQLite's own explanation.
    const std::string mode = m_writer.QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        strError = mode.empty() ? m_writer.LastError() : "cannot switch the database to WAL mode";
        return false;
    }
    // Checkpoints run on their own thread (CSqliteLog), not in the
    // commit of whichever request happens to fill the log.
    // The writer keeps the pages that entries change (index leaves and
    // count rows all over the file) in its own cache, up to 32 MiB.
    if (!m_writer.Exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                       " PRAGMA cache_size=-32768",
                       strError) ||
        !MigrateSqliteSchema(m_writer, strError))
        return false;
    // From here on the writer keeps the rank counts itself, a batch at a
    // time (CommitBatch), instead of the triggers doing it row by row; the
    // triggers stay for every other connection.
    if (sqlite3_db_config(m_writer.Get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) !=
        SQLITE_OK) {
        strError = m_writer.LastError();
        return false;
    }
    if (!ReadRankLevels(m_writer, m_nLevelShifts, strError))
        return false;
    if (!m_log.Attach(m_writer, m_writeLock, strError))
        return false;
    if (!m_insert.Prepare(m_writer.Get(), ScoreSql::kInsert) ||
        !m_addToCount.Prepare(m_writer.Get(), ScoreSql::kAddToCount) ||
        !m_gameUsed.Prepare(m_writer.Get(), ScoreSql::kGameUsed) ||
        !m_markVerified.Prepare(m_writer.Get(), ScoreSql::kMarkVerified) ||
        !m_keepReplay.Prepare(m_writer.Get(), ScoreSql::kKeepReplay) ||
        !m_dropReplays.Prepare(m_writer.Get(), ScoreSql::kDropReplays)) {
        strError = m_writer.LastError();
        return false;
    }
    // Opening one reader now reports a broken database at start, not at the
    // first page.
    if (!m_readers.CanRead()) {
        strError = "cannot open a reading connection";
        return false;
    }
    m_log.Start(path);
    m_batches.Start();
    return true;
}

void CScoreStore::BetweenBatches() { m_log.KeepBounded(); }

void CScoreStore::Close()
{
    // The queued entries are committed and answered first.
    m_batches.Stop();
    m_log.Stop();
    m_readers.Clear();
    std::lock_guard lock(m_writeLock);
    m_insert.Finalize();
    m_addToCount.Finalize();
    m_gameUsed.Finalize();
    m_markVerified.Finalize();
    m_keepReplay.Finalize();
    m_dropReplays.Finalize();
    m_writer.Close();
}

bool CScoreStore::Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                      std::int64_t& nId)
{
    std::promise<std::optional<std::int64_t>> outcome;
    std::future<std::optional<std::int64_t>> stored = outcome.get_future();
    AddLater(entry, now, strToken, [&outcome](bool bStored, std::int64_t nStoredId) {
        outcome.set_value(bStored ? std::optional(nStoredId) : std::nullopt);
    });
    const std::optional<std::int64_t> id = stored.get();
    if (id)
        nId = *id;
    return id.has_value();
}

void CScoreStore::AddLater(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                           AddDone done)
{
    m_batches.Add(entry, now, strToken, std::move(done));
}

void CScoreStore::CommitBatch(const std::vector<CPendingEntry>& batch,
                              std::vector<std::optional<std::int64_t>>& ids)
{
    std::vector<bool> refused(batch.size(), false);
    {
        std::lock_guard lock(m_writeLock);
        // A refused entry (a constraint of the table) is left out and the
        // batch stored again without it, since the counts held it too.
        EBatchOutcome outcome;
        while ((outcome = StoreBatch(batch, refused, ids)) == EBatchOutcome::Refused) {
        }
        if (outcome == EBatchOutcome::Failed)
            ids.assign(batch.size(), std::nullopt);
    }
    const auto nStored = static_cast<std::uint64_t>(
        std::count_if(ids.begin(), ids.end(), [](const auto& id) { return id.has_value(); }));
    if (nStored != 0) {
        const std::uint64_t before = m_nGeneration.fetch_add(nStored, std::memory_order_acq_rel);
        m_log.NoteStored(before, nStored);
    }
}

CScoreStore::EBatchOutcome CScoreStore::StoreBatch(const std::vector<CPendingEntry>& batch,
                                                   std::vector<bool>& refused,
                                                   std::vector<std::optional<std::int64_t>>& ids)
{
    ids.assign(batch.size(), std::nullopt);
    std::string strError;
    if (!m_writer.Exec("BEGIN IMMEDIATE", strError))
        return EBatchOutcome::Failed;
    auto fail = [&] {
        if (sqlite3_get_autocommit(m_writer.Get()) == 0)
            m_writer.Exec("ROLLBACK", strError);
        return EBatchOutcome::Failed;
    };
    CBatchCounts counts(m_nLevelShifts);
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (!refused[i])
            counts.Add(batch[i].entry.nPlayground, LocalDay(batch[i].now), batch[i].entry.nScore);
    for (auto& [row, change] : counts.Rows()) {
        CStatementScope scope(m_addToCount);
        m_addToCount.Bind(1, static_cast<std::int64_t>(row.nPlayground));
        m_addToCount.Bind(2, static_cast<std::int64_t>(row.nDay));
        m_addToCount.Bind(3, static_cast<std::int64_t>(row.nLevel));
        m_addToCount.Bind(4, row.nBucket);
        m_addToCount.Bind(5, change.nAdded);
        if (m_addToCount.Step() != SQLITE_ROW)
            return fail();
        change.nAfter = m_addToCount.Int(0);
    }
    const std::vector<CBatchCounts::CTies> ties = counts.Ties();
    std::size_t next = 0;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (refused[i])
            continue;
        std::int64_t nId = 0;
        if (!Insert(batch[i], ties[next++], nId)) {
            // An error that rolled the whole transaction back (a full disk,
            // an I/O error) fails the batch; a refused row leaves it open.
            if (sqlite3_get_autocommit(m_writer.Get()) != 0)
                return EBatchOutcome::Failed;
            m_writer.Exec("ROLLBACK", strError);
            refused[i] = true;
            return EBatchOutcome::Refused;
        }
        ids[i] = nId;
    }
    if (!m_writer.Exec("COMMIT", strError))
        return fail();
    return EBatchOutcome::Stored;
}

bool CScoreStore::Insert(const CPendingEntry& pending, const CBatchCounts::CTies& ties,
                         std::int64_t& nId)
{
    const CScoreEntry& entry = pending.entry;
    CStatementScope scope(m_insert);
    m_insert.Bind(1, static_cast<std::int64_t>(pending.now));
    m_insert.Bind(2, static_cast<std::int64_t>(LocalDay(pending.now)));
    m_insert.Bind(3, static_cast<std::int64_t>(entry.nPlayground));
    m_insert.Bind(4, static_cast<std::int64_t>(entry.nUsers));
    m_insert.Bind(5, entry.nScore);
    m_insert.Bind(6, entry.strName);
    m_insert.Bind(7, entry.strRealName);
    m_insert.Bind(8, entry.strEmail);
    m_insert.Bind(9, entry.strBirthDate);
    m_insert.Bind(10, entry.strCountry);
    m_insert.Bind(11, entry.strCity);
    m_insert.Bind(12, pending.strToken);
    m_insert.Bind(13, ties.nOverall);
    m_insert.Bind(14, ties.nToday);
    if (m_insert.Step() != SQLITE_DONE)
        return false;
    nId = sqlite3_last_insert_rowid(m_writer.Get());
    return true;
}

bool CScoreStore::Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows)
{
    return m_readers.Top(nPlayground, nDay, nLimit, rows);
}

bool CScoreStore::Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
                       const std::string& strEmail, CTableRow& row, bool& bFound)
{
    return m_readers.Find(nPlayground, nDay, strName, nScore, strEmail, row, bFound);
}

bool CScoreStore::Rank(int nPlayground, int nDay, CTableRow& row)
{
    return m_readers.Rank(nPlayground, nDay, row);
}

bool CScoreStore::FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound)
{
    return m_readers.FindEntry(nId, entry, bFound);
}

bool CScoreStore::MarkVerified(std::int64_t nId, const CVerifiedReplay& replay,
                               EMarkOutcome& outcome)
{
    outcome = EMarkOutcome::AlreadyVerified;
    {
        std::lock_guard lock(m_writeLock);
        std::string strError;
        if (!m_writer.Exec("BEGIN IMMEDIATE", strError))
            return false;
        // The steps in order, each only when the one before went through.
        bool bDone = false;
        bool bMarked = false;
        {
            CStatementScope scope(m_gameUsed);
            m_gameUsed.Bind(1, replay.strGameHash);
            const int rc = m_gameUsed.Step();
            bDone = rc == SQLITE_DONE || rc == SQLITE_ROW;
            if (rc == SQLITE_ROW)
                outcome = EMarkOutcome::GameUsed;
        }
        if (bDone && outcome != EMarkOutcome::GameUsed) {
            CStatementScope scope(m_markVerified);
            m_markVerified.Bind(1, nId);
            m_markVerified.Bind(2, replay.strGameHash);
            m_markVerified.Bind(3, static_cast<std::int64_t>(replay.nSpeed));
            bDone = m_markVerified.Step() == SQLITE_DONE;
            bMarked = bDone && sqlite3_changes(m_writer.Get()) == 1;
        }
        if (bMarked) {
            CStatementScope scope(m_keepReplay);
            m_keepReplay.Bind(1, nId);
            m_keepReplay.BindBlob(2, replay.bytes);
            bDone = m_keepReplay.Step() == SQLITE_DONE;
        }
        if (bMarked && bDone) {
            CStatementScope scope(m_dropReplays);
            m_dropReplays.Bind(1, static_cast<std::int64_t>(replay.nPlayground));
            m_dropReplays.Bind(2, static_cast<std::int64_t>(replay.nKeptReplays));
            bDone = m_dropReplays.Step() == SQLITE_DONE;
        }
        if (!bDone || !m_writer.Exec("COMMIT", strError)) {
            m_writer.Exec("ROLLBACK", strError);
            outcome = EMarkOutcome::AlreadyVerified;
            return false;
        }
        if (!bMarked)
            return true;
        outcome = EMarkOutcome::Marked;
    }
    m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_batches.Wake();
    return true;
}

bool CScoreStore::LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state)
{
    return m_readers.LoadReplay(nId, replay, state);
}
