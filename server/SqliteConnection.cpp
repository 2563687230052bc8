/*
 * Wraps SQLite's C interface for one connection and its prepared statements. Text and Blob copy
 * column values, since SQLite's own pointers last only until the statement moves on. Failures come
 * back as false, with a message from Open and Exec, while QueryText returns an empty text.
 */
#include "SqliteConnection.h"

bool CSqliteStatement::Prepare(sqlite3* db, const char* sql)
{
    sqlite3_finalize(m_pStmt);
    m_pStmt = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_pStmt, nullptr) ==
           SQLITE_OK;
}

std::string CSqliteStatement::Text(int column) const
{
    // Asked for before the length, so that sqlite3_column_bytes counts the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_pStmt, column)))
                : std::string();
}

std::string CSqliteStatement::Blob(int column) const
{
    const void* bytes = sqlite3_column_blob(m_pStmt, column);
    return bytes ? std::string(static_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_pStmt, column)))
                 : std::string();
}

bool CSqliteConnection::Open(const std::string& path, bool bCreate, std::string& strError)
{
    Close();
    // NOMUTEX drops SQLite's own locking: callers must keep two threads from using one connection
    // at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (bCreate)
        flags |= SQLITE_OPEN_CREATE;
    // A failed open usually still yields a handle, which holds the message and must be closed.
    if (sqlite3_open_v2(path.c_str(), &m_pDb, flags, nullptr) != SQLITE_OK) {
        strError = LastError();
        Close();
        return false;
    }
    SetBusyTimeout(kBusyTimeoutMs);
    return true;
}

void CSqliteConnection::Close()
{
    // With statements still unfinalized, close_v2 puts off the release until the last one goes.
    if (m_pDb != nullptr)
        sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
}

bool CSqliteConnection::Exec(const char* sql, std::string& strError)
{
    char* message = nullptr;
    if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    strError = message ? message : LastError();
    sqlite3_free(message);
    return false;
}

std::string CSqliteConnection::QueryText(const char* sql)
{
    CSqliteStatement stmt;
    if (!stmt.Prepare(m_pDb, sql) || stmt.Step() != SQLITE_ROW)
        return std::string();
    return stmt.Text(0);
}
