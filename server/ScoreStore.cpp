#include "ScoreStore.h"

#include "BatchCounts.h"
#include "ScoreSql.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

struct CScoreStore::CReader {
    CSqliteConnection db;
    CSqliteStatement topOverall, topToday, findOverall, findToday, rankOverall, rankToday,
        findEntry, loadReplay;

    bool Open(const std::string& path, std::string& strError)
    {
        if (!db.Open(path, false, strError))
            return false;
        sqlite3* h = db.Get();
        if (topOverall.Prepare(h, ScoreSql::kTopOverall) &&
            topToday.Prepare(h, ScoreSql::kTopToday) &&
            findOverall.Prepare(h, ScoreSql::kFindOverall) &&
            findToday.Prepare(h, ScoreSql::kFindToday) &&
            rankOverall.Prepare(h, ScoreSql::kRankOverall) &&
            rankToday.Prepare(h, ScoreSql::kRankToday) &&
            findEntry.Prepare(h, ScoreSql::kFindEntry) &&
            loadReplay.Prepare(h, ScoreSql::kLoadReplay))
            return true;
        strError = db.LastError();
        return false;
    }
};

// Hands a reader back to the pool when the scope ends.
class CScoreStore::CReaderLease {
public:
    explicit CReaderLease(CScoreStore& store) : m_store(store), m_reader(store.AcquireReader()) {}
    ~CReaderLease()
    {
        if (m_reader)
            m_store.ReleaseReader(std::move(m_reader));
    }
    CReaderLease(const CReaderLease&) = delete;
    CReaderLease& operator=(const CReaderLease&) = delete;
    CReader* operator->() const { return m_reader.get(); }
    explicit operator bool() const { return m_reader != nullptr; }

private:
    CScoreStore& m_store;
    std::unique_ptr<CReader> m_reader;
};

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

CTableRow ReadRow(const CSqliteStatement& stmt)
{
    CTableRow row;
    row.nId = stmt.Int(0);
    row.strName = stmt.Text(1);
    row.nScore = stmt.Int(2);
    row.nUsers = static_cast<int>(stmt.Int(3));
    row.strCity = stmt.Text(4);
    row.strCountry = stmt.Text(5);
    row.tCreated = static_cast<std::time_t>(stmt.Int(6));
    row.bVerified = stmt.Int(7) != 0;
    return row;
}

}  // namespace

int CScoreStore::SchemaVersion() { return static_cast<int>(ScoreSql::kSchemaSteps.size()); }

CScoreStore::CScoreStore(std::uint64_t nLogLimit)
    : m_batches(*this, kBatches), m_log(nLogLimit, m_nGeneration)
{}

CScoreStore::~CScoreStore() { Close(); }

bool CScoreStore::Open(const std::string& path, std::string& strError)
{
    Close();
    m_strPath = path;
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
        !MigrateSchema(strError))
        return false;
    // From here on the writer keeps the rank counts itself, a batch at a
    // time (CommitBatch), instead of the triggers doing it row by row; the
    // triggers stay for every other connection.
    if (sqlite3_db_config(m_writer.Get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) !=
        SQLITE_OK) {
        strError = m_writer.LastError();
        return false;
    }
    if (!ReadRankLevels(strError))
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
    {
        CReaderLease reader(*this);
        if (!reader) {
            strError = "cannot open a reading connection";
            return false;
        }
    }
    m_log.Start(path);
    m_batches.Start();
    return true;
}

bool CScoreStore::MigrateSchema(std::string& strError)
{
    if (!m_writer.Exec("BEGIN IMMEDIATE", strError))
        return false;
    const int version = std::stoi("0" + m_writer.QueryText("PRAGMA user_version"));
    if (version > SchemaVersion()) {
        strError = "the database has schema version " + std::to_string(version) +
                   ", newer than this program's " + std::to_string(SchemaVersion());
        m_writer.Exec("ROLLBACK", strError);
        return false;
    }
    for (int step = version; step < SchemaVersion(); ++step) {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(step + 1);
        if (!m_writer.Exec(ScoreSql::kSchemaSteps[step], strError) ||
            !m_writer.Exec(setVersion.c_str(), strError)) {
            std::string ignored;
            m_writer.Exec("ROLLBACK", ignored);
            return false;
        }
    }
    return m_writer.Exec("COMMIT", strError);
}

bool CScoreStore::ReadRankLevels(std::string& strError)
{
    m_nLevelShifts.clear();
    CSqliteStatement levels;
    if (!levels.Prepare(m_writer.Get(), ScoreSql::kRankLevels)) {
        strError = m_writer.LastError();
        return false;
    }
    int rc;
    while ((rc = levels.Step()) == SQLITE_ROW) {
        // Levels are numbered from 0 up, level 0 counting exact scores.
        if (levels.Int(0) != static_cast<std::int64_t>(m_nLevelShifts.size()) ||
            (m_nLevelShifts.empty() && levels.Int(1) != 0)) {
            strError = "the database's rank levels are not numbered 0, 1, 2 ...";
            return false;
        }
        m_nLevelShifts.push_back(static_cast<int>(levels.Int(1)));
    }
    if (rc != SQLITE_DONE || m_nLevelShifts.empty()) {
        strError = rc != SQLITE_DONE ? m_writer.LastError() : "the database has no rank levels";
        return false;
    }
    return true;
}

void CScoreStore::BetweenBatches() { m_log.KeepBounded(); }

void CScoreStore::Close()
{
    // The queued entries are committed and answered first.
    m_batches.Stop();
    m_log.Stop();
    {
        std::lock_guard lock(m_readersLock);
        m_idleReaders.clear();
    }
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
    rows.clear();
    CReaderLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& stmt = nDay == 0 ? reader->topOverall : reader->topToday;
    CStatementScope scope(stmt);
    stmt.Bind(1, static_cast<std::int64_t>(nPlayground));
    stmt.Bind(2, static_cast<std::int64_t>(nLimit));
    if (nDay != 0)
        stmt.Bind(3, static_cast<std::int64_t>(nDay));
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        rows.push_back(ReadRow(stmt));
        rows.back().nRank = static_cast<std::int64_t>(rows.size());
    }
    return rc == SQLITE_DONE;
}

bool CScoreStore::Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
                       const std::string& strEmail, CTableRow& row, bool& bFound)
{
    bFound = false;
    CReaderLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& find = nDay == 0 ? reader->findOverall : reader->findToday;
    CStatementScope scope(find);
    find.Bind(1, static_cast<std::int64_t>(nPlayground));
    find.Bind(2, nScore);
    find.Bind(3, strName);
    find.Bind(4, strEmail);
    if (nDay != 0)
        find.Bind(5, static_cast<std::int64_t>(nDay));
    const int rc = find.Step();
    if (rc == SQLITE_ROW) {
        row = ReadRow(find);
        bFound = true;
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool CScoreStore::Rank(int nPlayground, int nDay, CTableRow& row)
{
    CReaderLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& rank = nDay == 0 ? reader->rankOverall : reader->rankToday;
    CStatementScope scope(rank);
    rank.Bind(1, static_cast<std::int64_t>(nPlayground));
    rank.Bind(2, row.nScore);
    rank.Bind(3, row.nId);
    if (nDay != 0)
        rank.Bind(4, static_cast<std::int64_t>(nDay));
    if (rank.Step() != SQLITE_ROW)
        return false;
    row.nRank = rank.Int(0);
    return true;
}

bool CScoreStore::FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound)
{
    bFound = false;
    CReaderLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& find = reader->findEntry;
    CStatementScope scope(find);
    find.Bind(1, nId);
    const int rc = find.Step();
    if (rc == SQLITE_ROW) {
        entry.nId = find.Int(0);
        entry.nPlayground = static_cast<int>(find.Int(1));
        entry.nUsers = static_cast<int>(find.Int(2));
        entry.nScore = find.Int(3);
        entry.strToken = find.Text(4);
        entry.bVerified = find.Int(5) != 0;
        entry.strName = find.Text(6);
        entry.tCreated = static_cast<std::time_t>(find.Int(7));
        bFound = true;
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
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
    state = EReplayState::Missing;
    CReaderLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& load = reader->loadReplay;
    CStatementScope scope(load);
    load.Bind(1, nId);
    const int rc = load.Step();
    if (rc == SQLITE_ROW && load.Int(0) != 0) {
        if (load.IsNull(1)) {
            state = EReplayState::Dropped;
        } else {
            replay = load.Blob(1);
            state = EReplayState::Kept;
        }
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::unique_ptr<CScoreStore::CReader> CScoreStore::AcquireReader()
{
    {
        std::lock_guard lock(m_readersLock);
        if (!m_idleReaders.empty()) {
            std::unique_ptr<CReader> reader = std::move(m_idleReaders.back());
            m_idleReaders.pop_back();
            return reader;
        }
    }
    auto reader = std::make_unique<CReader>();
    std::string strError;
    if (!reader->Open(m_strPath, strError))
        return nullptr;
    return reader;
}

void CScoreStore::ReleaseReader(std::unique_ptr<CReader> reader)
{
    std::lock_guard lock(m_readersLock);
    m_idleReaders.push_back(std::move(reader));
}
