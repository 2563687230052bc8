// Thin owners of an SQLite connection and its prepared statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class CSqliteStatement {
public:
    CSqliteStatement() = default;
    ~CSqliteStatement() { sqlite3_finalize(m_pStmt); }
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    bool Prepare(sqlite3* db, const char* sql);
    void Finalize()
    {
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
    }
    sqlite3_stmt* Get() const { return m_pStmt; }

    // Binding by parameter number (1-based).
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(m_pStmt, index, value); }
    void Bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_pStmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void BindBlob(int index, std::string_view bytes)
    {
        sqlite3_bind_blob64(m_pStmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(m_pStmt); }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_pStmt, column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_pStmt, column) == SQLITE_NULL; }
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    sqlite3_stmt* m_pStmt = nullptr;
};

// Resets a statement and clears its bindings when the scope ends, so the
// next use starts clean and no read transaction stays open.
class CStatementScope {
public:
    explicit CStatementScope(CSqliteStatement& stmt) : m_stmt(stmt) {}
    ~CStatementScope()
    {
        sqlite3_reset(m_stmt.Get());
        sqlite3_clear_bindings(m_stmt.Get());
    }
    CStatementScope(const CStatementScope&) = delete;
    CStatementScope& operator=(const CStatementScope&) = delete;

private:
    CSqliteStatement& m_stmt;
};

class CSqliteConnection {
public:
    CSqliteConnection() = default;
    ~CSqliteConnection() { Close(); }
    CSqliteConnection(const CSqliteConnection&) = delete;
    CSqliteConnection& operator=(const CSqliteConnection&) = delete;

    // How long a statement waits for a lock another connection holds before
    // it fails with SQLITE_BUSY, unless SetBusyTimeout says otherwise.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (creating when asked) the file with a busy timeout of
    // kBusyTimeoutMs; the caller serialises the use of the connection.
    bool Open(const std::string& path, bool bCreate, std::string& strError);
    void Close();
    sqlite3* Get() const { return m_pDb; }
    void SetBusyTimeout(int nMs) { sqlite3_busy_timeout(m_pDb, nMs); }

    // Runs statements that return no rows. False with the message on error.
    bool Exec(const char* sql, std::string& strError);
    // The first column of the first row of a one-value query; "" when none.
    std::string QueryText(const char* sql);
    std::string LastError() const { return m_pDb ? sqlite3_errmsg(m_pDb) : "no database"; }

private:
    sqlite3* m_pDb = nullptr;
};
