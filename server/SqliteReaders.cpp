#include "SqliteReaders.h"

#include "ScoreRows.h"
#include "ScoreSql.h"
#include "SqliteConnection.h"

#include <utility>

struct CSqliteReaders::CReader {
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
class CSqliteReaders::CLease {
public:
    explicit CLease(CSqliteReaders& pool) : m_pool(pool), m_reader(pool.Acquire()) {}
    ~CLease()
    {
        if (m_reader)
            m_pool.Release(std::move(m_reader));
    }
    CLease(const CLease&) = delete;
    CLease& operator=(const CLease&) = delete;
    CReader* operator->() const { return m_reader.get(); }
    explicit operator bool() const { return m_reader != nullptr; }

private:
    CSqliteReaders& m_pool;
    std::unique_ptr<CReader> m_reader;
};

CSqliteReaders::CSqliteReaders() = default;

CSqliteReaders::~CSqliteReaders() = default;

void CSqliteReaders::SetPath(const std::string& path)
{
    std::lock_guard lock(m_lock);
    m_strPath = path;
}

bool CSqliteReaders::CanRead()
{
    const CLease reader(*this);
    return static_cast<bool>(reader);
}

void CSqliteReaders::Clear()
{
    std::lock_guard lock(m_lock);
    m_idle.clear();
}

bool CSqliteReaders::Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows)
{
    rows.clear();
    CLease reader(*this);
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
        rows.push_back(ReadTableRow(stmt));
        rows.back().nRank = static_cast<std::int64_t>(rows.size());
    }
    return rc == SQLITE_DONE;
}

bool CSqliteReaders::Find(int nPlayground, int nDay, const std::string& strName,
                          std::int64_t nScore, const std::string& strEmail, CTableRow& row,
                          bool& bFound)
{
    bFound = false;
    CLease reader(*this);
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
        row = ReadTableRow(find);
        bFound = true;
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool CSqliteReaders::Rank(int nPlayground, int nDay, CTableRow& row)
{
    CLease reader(*this);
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

bool CSqliteReaders::FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound)
{
    bFound = false;
    CLease reader(*this);
    if (!reader)
        return false;
    CSqliteStatement& find = reader->findEntry;
    CStatementScope scope(find);
    find.Bind(1, nId);
    const int rc = find.Step();
    if (rc == SQLITE_ROW) {
        ReadStoredEntry(find, entry);
        bFound = true;
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool CSqliteReaders::LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state)
{
    state = EReplayState::Missing;
    CLease reader(*this);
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

std::unique_ptr<CSqliteReaders::CReader> CSqliteReaders::Acquire()
{
    std::string path;
    {
        std::lock_guard lock(m_lock);
        if (!m_idle.empty()) {
            std::unique_ptr<CReader> reader = std::move(m_idle.back());
            m_idle.pop_back();
            return reader;
        }
        path = m_strPath;
    }
    auto reader = std::make_unique<CReader>();
    std::string strError;
    if (!reader->Open(path, strError))
        return nullptr;
    return reader;
}

void CSqliteReaders::Release(std::unique_ptr<CReader> reader)
{
    std::lock_guard lock(m_lock);
    m_idle.push_back(std::move(reader));
}
