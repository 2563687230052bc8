/*
 * Runs the score table's reads and writes as prepared statements on pooled PostgreSQL connections.
 * Reads go through RunRead, which may run its callback twice; writes take a lease themselves and
 * send their statement once. A queued entry passes from AddLater to m_batches, comes back on a
 * writer thread in CommitBatch, and is stored through AddBatch or, failing that, Add. Open has to
 * succeed first, since it sets the URI that later connections use, migrates the schema and starts
 * the writers; Close stops the writers before it empties the pool. Request and writer threads
 * share the idle list under m_poolLock, and the generation counter and outage flag as atomics.
 */
#include "PgScoreStore.h"

#include "DatabaseUri.h"
#include "EntryToken.h"
#include "PgArray.h"
#include "PgScoreSql.h"
#include "ScoreRows.h"

#include <cstdio>
#include <utility>

namespace {

struct CStatement {
    const char* name;
    const char* sql;
};

// The names are the ones passed to Run. Prepared statements belong to one database session, so the
// whole table is prepared on each new connection before it is lent out; a statement missing here
// cannot be run by name.
constexpr CStatement kStatements[] = {
    {"insert", PgScoreSql::kInsert},
    {"add_batch", PgScoreSql::kAddBatch},
    {"top_overall", PgScoreSql::kTopOverall},
    {"top_today", PgScoreSql::kTopToday},
    {"find_overall", PgScoreSql::kFindOverall},
    {"find_today", PgScoreSql::kFindToday},
    {"rank_overall", PgScoreSql::kRankOverall},
    {"rank_today", PgScoreSql::kRankToday},
    {"find_entry", PgScoreSql::kFindEntry},
    {"mark_verified", PgScoreSql::kMarkVerified},
    {"drop_replays", PgScoreSql::kDropReplays},
    {"load_replay", PgScoreSql::kLoadReplay},
};

std::string Num(std::int64_t n) { return std::to_string(n); }

// Two batches under way at once from one process: while one waits for its
// commit, the other takes what came meanwhile. More writers only cut the
// queue into smaller batches, each waiting for a flush of its own. A writer
// takes every queued entry, up to 128, into its batch at once.
constexpr CBatchWriter::COptions kBatches{.nThreads = 2, .nMaxBatch = 128};

}  // namespace

// Hands a connection back to the pool when the scope ends, unless it broke.
class CPgScoreStore::CLease {
public:
    // The lease is empty when Acquire finds no usable connection, so callers test it before using
    // the arrow.
    explicit CLease(CPgScoreStore& store) : m_store(store), m_conn(store.Acquire()) {}
    ~CLease()
    {
        // A broken connection stays in m_conn and is destroyed with the lease, so the pool never
        // gets it back.
        if (m_conn && !m_conn->IsBroken())
            m_store.Release(std::move(m_conn));
    }
    CLease(const CLease&) = delete;
    CLease& operator=(const CLease&) = delete;
    CPgConnection* operator->() const { return m_conn.get(); }
    explicit operator bool() const { return m_conn != nullptr; }
    // An empty lease also answers false here, so this does not replace the bool test.
    bool Broken() const { return m_conn && m_conn->IsBroken(); }

private:
    CPgScoreStore& m_store;
    std::unique_ptr<CPgConnection> m_conn;
};

// Version n means that the first n steps have been applied. New steps therefore go at the end:
// inserting or reordering them would change what the number stored in an existing database stands
// for.
int CPgScoreStore::SchemaVersion() { return static_cast<int>(PgScoreSql::kSchemaSteps.size()); }

CPgScoreStore::CPgScoreStore() : m_batches(*this, kBatches) {}

CPgScoreStore::~CPgScoreStore() { Close(); }

bool CPgScoreStore::Open(const std::string& uri, std::string& strError)
{
    // Stops writers left from an earlier Open before m_strUri changes, because they read it when
    // they connect, and empties the pool of connections to the old database.
    Close();
    m_strUri = uri;
    std::unique_ptr<CPgConnection> conn = Connect(strError);
    if (!conn)
        return false;
    if (!MigrateSchema(*conn, strError)) {
        strError = WithoutPassword(
            "cannot bring the schema of " + MaskedUri(uri) + " up to date: " + strError, uri);
        return false;
    }
    // Prepared only after the migration: PostgreSQL resolves tables and columns while preparing,
    // so on an empty database these would fail before the schema exists.
    for (const CStatement& statement : kStatements) {
        if (!conn->Prepare(statement.name, statement.sql, strError)) {
            strError = WithoutPassword(
                "cannot prepare the statements on " + MaskedUri(uri) + ": " + strError, uri);
            return false;
        }
    }
    // The connection that did the migration has every statement prepared, so it becomes the pool's
    // first idle one.
    Release(std::move(conn));
    m_batches.Start();
    return true;
}

void CPgScoreStore::Close()
{
    // The queued entries are stored and answered first.
    m_batches.Stop();
    std::lock_guard lock(m_poolLock);
    m_idle.clear();
}

// Expects ids to hold one slot per entry already, since the one-by-one path assigns by index. A
// slot left empty means that the entry is not known to be stored. If the second of three entries
// is refused, the batch is refused as a whole, then the entries go singly and slots 0 and 2 get
// ids while slot 1 stays empty.
void CPgScoreStore::CommitBatch(const std::vector<CPendingEntry>& batch,
                                std::vector<std::optional<std::int64_t>>& ids)
{
    if (batch.size() > 1) {
        std::vector<std::int64_t> stored;
        switch (AddBatch(batch, stored)) {
        case EBatchOutcome::Stored:
            // Grows by one per entry, as the same entries stored through Add would make it: a
            // batch of five raises it by five.
            m_nGeneration.fetch_add(batch.size(), std::memory_order_acq_rel);
            ids.assign(stored.begin(), stored.end());
            return;
        // Storing the entries singly here could store them twice, so the slots stay as they came.
        case EBatchOutcome::Unknown: return;
        case EBatchOutcome::Refused:
            break;  // nothing stored: each entry alone, so that one refused spoils no other
        }
    }
    // Also the direct path for a batch of one, which gains nothing from the array statement.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        std::int64_t nId = 0;
        if (Add(batch[i].entry, batch[i].now, batch[i].strToken, nId))
            ids[i] = nId;
    }
}

CPgScoreStore::EBatchOutcome CPgScoreStore::AddBatch(const std::vector<CPendingEntry>& batch,
                                                     std::vector<std::int64_t>& ids)
{
    CLease conn(*this);
    if (!conn)
        return EBatchOutcome::Unknown;
    // One array per column: element i of each of the twelve belongs to entry i. Every array must
    // get exactly one element per entry, or the columns would no longer line up.
    CPgArrayLiteral created, days, playgrounds, users, scores, names, realNames, emails, birthDates,
        countries, cities, tokens;
    for (const CPendingEntry& pending : batch) {
        const CScoreEntry& entry = pending.entry;
        created.Add(static_cast<std::int64_t>(pending.now));
        days.Add(LocalDay(pending.now));
        playgrounds.Add(entry.nPlayground);
        users.Add(entry.nUsers);
        scores.Add(entry.nScore);
        names.Add(entry.strName);
        realNames.Add(entry.strRealName);
        emails.Add(entry.strEmail);
        birthDates.Add(entry.strBirthDate);
        countries.Add(entry.strCountry);
        cities.Add(entry.strCity);
        tokens.Add(pending.strToken);
    }
    // The arrays are passed by position, in the same column order as the parameters of the single
    // insert in Add.
    const CPgResult result = conn->Run(
        "add_batch", std::vector<std::string>{created.Text(), days.Text(), playgrounds.Text(),
                                              users.Text(), scores.Text(), names.Text(),
                                              realNames.Text(), emails.Text(), birthDates.Text(),
                                              countries.Text(), cities.Text(), tokens.Text()});
    if (!result.Ok()) {
        NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
        // A statement the database refused changed nothing; one whose
        // answer was lost with the connection may have committed.
        return conn.Broken() ? EBatchOutcome::Unknown : EBatchOutcome::Refused;
    }
    NoteSuccess();
    // The statement has succeeded by now, so an answer that cannot be matched to the batch counts
    // as Unknown and not as Refused, which would send the entries again.
    if (result.Rows() != 1 || !ParsePgIntArray(result.Text(0, 0), ids) ||
        ids.size() != batch.size())
        return EBatchOutcome::Unknown;
    return EBatchOutcome::Stored;
}

void CPgScoreStore::AddLater(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                             AddDone done)
{
    m_batches.Add(entry, now, strToken, std::move(done));
}

// Opens a connection without preparing statements, because Open has to migrate the schema in
// between. The error comes back already masked, so callers can log it as it is.
std::unique_ptr<CPgConnection> CPgScoreStore::Connect(std::string& strError)
{
    auto conn = std::make_unique<CPgConnection>();
    if (!conn->Open(m_strUri, strError)) {
        strError = WithoutPassword(strError + " (" + MaskedUri(m_strUri) + ")", m_strUri);
        return nullptr;
    }
    return conn;
}

// Moves the schema up one step per pass, each in its own transaction. With the database at version
// 3 and five steps known, the first pass runs kSchemaSteps[3] and records 4, the second runs
// kSchemaSteps[4] and records 5, and the third reads 5 and ends. A failure keeps the steps
// committed before it, and the next Open goes on from there.
bool CPgScoreStore::MigrateSchema(CPgConnection& conn, std::string& strError)
{
    for (;;) {
        auto fail = [&](const CPgResult& result) {
            // Copied before the ROLLBACK, which is a command of its own with its own result.
            strError = result.Error();
            while (!strError.empty() && strError.back() == '\n')
                strError.pop_back();
            conn.Exec("ROLLBACK");
            return false;
        };
        CPgResult result = conn.Exec("BEGIN");
        if (!result.Ok())
            return fail(result);
        // The version is read after the lock statement and again in every pass, not counted up
        // locally, since another server process may have migrated the database meanwhile.
        if (!(result = conn.Exec(PgScoreSql::kLockSchema)).Ok() ||
            !(result = conn.Exec(PgScoreSql::kCreateVersionTable)).Ok() ||
            !(result = conn.Exec(PgScoreSql::kReadVersion)).Ok())
            return fail(result);
        const int version = static_cast<int>(result.Int(0, 0));
        if (version > SchemaVersion()) {
            conn.Exec("ROLLBACK");
            strError = "the database has schema version " + std::to_string(version) +
                       ", newer than this program's " + std::to_string(SchemaVersion());
            return false;
        }
        // fail always returns false, so a failed COMMIT both fills strError and makes the whole
        // expression false.
        if (version == SchemaVersion())
            return (result = conn.Exec("COMMIT")).Ok() || fail(result);
        const std::string setVersion =
            "DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
            std::to_string(version + 1) + ")";
        // The step and its version number commit together. Were they separate, a crash in between
        // would leave a step applied but not recorded, and it would run again.
        if (!(result = conn.Exec(PgScoreSql::kSchemaSteps[version])).Ok() ||
            !(result = conn.Exec(setVersion.c_str())).Ok() || !(result = conn.Exec("COMMIT")).Ok())
            return fail(result);
    }
}

// Reuses the connection returned last, or opens one when none is idle. Only taking it from the
// list happens under the lock; the liveness check, connecting and preparing run outside it, so a
// slow server does not hold up threads returning theirs.
std::unique_ptr<CPgConnection> CPgScoreStore::Acquire()
{
    for (;;) {
        std::unique_ptr<CPgConnection> conn;
        {
            std::lock_guard lock(m_poolLock);
            if (m_idle.empty())
                break;
            conn = std::move(m_idle.back());
            m_idle.pop_back();
        }
        // One the server closed while it lay idle (a restart) is dropped.
        if (conn->LooksAlive())
            return conn;
    }
    std::string strError;
    std::unique_ptr<CPgConnection> conn = Connect(strError);
    if (conn) {
        for (const CStatement& statement : kStatements) {
            if (!conn->Prepare(statement.name, statement.sql, strError)) {
                NoteFailure(WithoutPassword(strError, m_strUri));
                return nullptr;
            }
        }
        return conn;
    }
    NoteFailure(strError);
    return nullptr;
}

// The pool sets no limit of its own: it grows to as many connections as were on loan at the same
// time.
void CPgScoreStore::Release(std::unique_ptr<CPgConnection> conn)
{
    std::lock_guard lock(m_poolLock);
    m_idle.push_back(std::move(conn));
}

void CPgScoreStore::NoteFailure(const std::string& message)
{
    // exchange returns the previous value, so of several threads failing together only the one
    // that turns false into true logs.
    if (!m_bDown.exchange(true))
        std::fprintf(stderr, "glidex-topscore: database unavailable: %s\n", message.c_str());
}

void CPgScoreStore::NoteSuccess()
{
    if (m_bDown.exchange(false))
        std::fprintf(stderr, "glidex-topscore: database available again\n");
}

// read returns false for failure and may be called a second time on another connection, so it must
// reset its outputs at the start. A failure on a connection that still works ends at once, since
// the same statement would probably fail again.
template <typename Read>
bool CPgScoreStore::RunRead(Read read)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        CLease conn(*this);
        if (!conn)
            return false;
        if (read(*conn.operator->())) {
            NoteSuccess();
            return true;
        }
        if (!conn.Broken()) {
            NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
            return false;
        }
        NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
    }
    return false;
}

bool CPgScoreStore::Add(const CScoreEntry& entry, std::time_t now, const std::string& strToken,
                        std::int64_t& nId)
{
    // Never repeated: an insert whose answer was lost may have committed,
    // and the player's retry is the one place to decide that.
    CLease conn(*this);
    if (!conn)
        return false;
    const CPgResult result = conn->Run(
        "insert", {Num(now), Num(LocalDay(now)), Num(entry.nPlayground), Num(entry.nUsers),
                   Num(entry.nScore), entry.strName, entry.strRealName, entry.strEmail,
                   entry.strBirthDate, entry.strCountry, entry.strCity, strToken});
    if (!result.Ok() || result.Rows() != 1) {
        NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
        return false;
    }
    NoteSuccess();
    nId = result.Int(0, 0);
    // Raised only after the insert has succeeded, so a reader that sees the new number can already
    // find the entry.
    m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

// A nDay of 0 asks for the table of all time, any other value for that day's; Find and Rank choose
// in the same way.
bool CPgScoreStore::Top(int nPlayground, int nDay, int nLimit, std::vector<CTableRow>& rows)
{
    return RunRead([&](CPgConnection& conn) {
        rows.clear();
        const CPgResult result =
            nDay == 0 ? conn.Run("top_overall", {Num(nPlayground), Num(nLimit)})
                      : conn.Run("top_today", {Num(nPlayground), Num(nLimit), Num(nDay)});
        if (!result.Ok())
            return false;
        for (int i = 0; i < result.Rows(); ++i) {
            rows.push_back(ReadTableRow(CPgRow(result, i)));
            // Ranks come from the order of the rows: the third row, i = 2, gets rank 3.
            rows.back().nRank = i + 1;
        }
        return true;
    });
}

// The return value tells whether the read worked, bFound whether there was a match. Without a
// match it returns true and leaves row untouched.
bool CPgScoreStore::Find(int nPlayground, int nDay, const std::string& strName, std::int64_t nScore,
                         const std::string& strEmail, CTableRow& row, bool& bFound)
{
    return RunRead([&](CPgConnection& conn) {
        bFound = false;
        const CPgResult result =
            nDay == 0 ? conn.Run("find_overall", {Num(nPlayground), Num(nScore), strName, strEmail})
                      : conn.Run("find_today",
                                 {Num(nPlayground), Num(nScore), strName, strEmail, Num(nDay)});
        if (!result.Ok())
            return false;
        if (result.Rows() > 0) {
            row = ReadTableRow(CPgRow(result, 0));
            bFound = true;
        }
        return true;
    });
}

// row is input and output: its nScore and nId must be filled in beforehand, and only nRank is
// written.
bool CPgScoreStore::Rank(int nPlayground, int nDay, CTableRow& row)
{
    return RunRead([&](CPgConnection& conn) {
        const CPgResult result =
            nDay == 0 ? conn.Run("rank_overall", {Num(nPlayground), Num(row.nScore), Num(row.nId)})
                      : conn.Run("rank_today",
                                 {Num(nPlayground), Num(row.nScore), Num(row.nId), Num(nDay)});
        if (!result.Ok() || result.Rows() != 1 || result.IsNull(0, 0))
            return false;
        row.nRank = result.Int(0, 0);
        return true;
    });
}

bool CPgScoreStore::FindEntry(std::int64_t nId, CStoredEntry& entry, bool& bFound)
{
    return RunRead([&](CPgConnection& conn) {
        bFound = false;
        const CPgResult result = conn.Run("find_entry", {Num(nId)});
        if (!result.Ok())
            return false;
        if (result.Rows() > 0) {
            ReadStoredEntry(CPgRow(result, 0), entry);
            bFound = true;
        }
        return true;
    });
}

bool CPgScoreStore::MarkVerified(std::int64_t nId, const CVerifiedReplay& replay,
                                 EMarkOutcome& outcome)
{
    // One statement, repeated never: like an insert, a mark whose answer was
    // lost may have committed.
    outcome = EMarkOutcome::AlreadyVerified;
    CLease conn(*this);
    if (!conn)
        return false;
    const CPgResult result = conn->Run(
        "mark_verified", {Num(nId), ToHex(replay.bytes), replay.strGameHash, Num(replay.nSpeed)});
    if (!result.Ok() || result.Rows() != 1) {
        NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
        return false;
    }
    NoteSuccess();
    // Column 0 is 1 when the entry was marked. Otherwise column 1 tells why not: (0, 1) gives
    // GameUsed, while (0, 0) leaves AlreadyVerified. Both return true, because the database did
    // answer.
    if (result.Int(0, 0) != 1) {
        if (result.Int(0, 1) != 0)
            outcome = EMarkOutcome::GameUsed;
        return true;
    }
    outcome = EMarkOutcome::Marked;
    m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
    // Dropping the replays beyond the best is its own statement: one that
    // fails leaves one replay more, which the next verification drops.
    const CPgResult dropped =
        conn->Run("drop_replays", {Num(replay.nPlayground), Num(replay.nKeptReplays)});
    if (!dropped.Ok())
        NoteFailure(WithoutPassword(conn->LastError(), m_strUri));
    return true;
}

bool CPgScoreStore::LoadReplay(std::int64_t nId, std::string& replay, EReplayState& state)
{
    return RunRead([&](CPgConnection& conn) {
        state = EReplayState::Missing;
        const CPgResult result = conn.Run("load_replay", {Num(nId)});
        if (!result.Ok())
            return false;
        // No row, or a zero in column 0, leaves Missing. A nonzero column 0 with a null in column
        // 1 means Dropped, and with text it means Kept. replay is filled only for Kept.
        if (result.Rows() > 0 && result.Int(0, 0) != 0) {
            if (result.IsNull(0, 1)) {
                state = EReplayState::Dropped;
                return true;
            }
            // Reverses the ToHex of MarkVerified. Text that does not decode fails the read, and
            // with the connection intact RunRead does not try again.
            if (!FromHex(result.Text(0, 1), replay))
                return false;
            state = EReplayState::Kept;
        }
        return true;
    });
}
