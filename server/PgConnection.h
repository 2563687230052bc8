// Thin owners of a libpq connection and its results.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CPgResult {
public:
    explicit CPgResult(PGresult* pResult = nullptr) : m_pResult(pResult) {}
    ~CPgResult() { PQclear(m_pResult); }
    CPgResult(CPgResult&& other) noexcept : m_pResult(other.m_pResult)
    {
        other.m_pResult = nullptr;
    }
    CPgResult& operator=(CPgResult&& other) noexcept
    {
        std::swap(m_pResult, other.m_pResult);
        return *this;
    }
    CPgResult(const CPgResult&) = delete;
    CPgResult& operator=(const CPgResult&) = delete;

    // A command or a query that ran to its end.
    bool Ok() const
    {
        const ExecStatusType status = PQresultStatus(m_pResult);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int Rows() const { return PQntuples(m_pResult); }
    bool IsNull(int row, int column) const { return PQgetisnull(m_pResult, row, column) != 0; }
    std::string Text(int row, int column) const
    {
        return std::string(PQgetvalue(m_pResult, row, column),
                           static_cast<std::size_t>(PQgetlength(m_pResult, row, column)));
    }
    std::int64_t Int(int row, int column) const;
    std::string Error() const { return PQresultErrorMessage(m_pResult); }

private:
    PGresult* m_pResult;
};

// One row of a result, read by column as an SQLite statement's current row
// is (ScoreRows.h).
class CPgRow {
public:
    CPgRow(const CPgResult& result, int nRow) : m_result(result), m_nRow(nRow) {}
    std::int64_t Int(int column) const { return m_result.Int(m_nRow, column); }
    std::string Text(int column) const { return m_result.Text(m_nRow, column); }

private:
    const CPgResult& m_result;
    int m_nRow;
};

// One connection, used by one thread at a time (the caller's lock or pool).
class CPgConnection {
public:
    CPgConnection() = default;
    ~CPgConnection() { Close(); }
    CPgConnection(const CPgConnection&) = delete;
    CPgConnection& operator=(const CPgConnection&) = delete;

    // Connects by the URI, libpq's environment variables filling what it
    // leaves out; texts travel as UTF-8. On failure strError names the host
    // and port tried and libpq's reason.
    bool Open(const std::string& uri, std::string& strError);
    void Close();

    // Whether the connection is usable as far as can be told without a
    // round trip: reads what the server sent meanwhile, such as the notice
    // that it is shutting down.
    bool LooksAlive();
    bool IsBroken() const { return m_pConn == nullptr || PQstatus(m_pConn) == CONNECTION_BAD; }

    // Statements without parameters (several may be separated by ";").
    CPgResult Exec(const char* sql) { return CPgResult(PQexec(m_pConn, sql)); }
    bool Prepare(const char* name, const char* sql, std::string& strError);
    // Runs a prepared statement with text parameters.
    CPgResult Run(const char* name, std::initializer_list<std::string> params);
    CPgResult Run(const char* name, const std::vector<std::string>& params);

    std::string LastError() const;

private:
    PGconn* m_pConn = nullptr;
};
