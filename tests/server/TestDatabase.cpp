#include "TestDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace {

// A connection to the cluster on 127.0.0.1 (never another address), to the
// named database; user and password come from libpq's environment.
PGconn* ConnectPostgres(const std::string& dbname)
{
    const std::string conninfo = "host=127.0.0.1 port=" + PostgresPort() + " dbname=" + dbname;
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) == CONNECTION_OK)
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
    return conn;
}

std::string PostgresExec(const std::string& dbname, const std::string& sql)
{
    PGconn* conn = ConnectPostgres(dbname);
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* result = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = PQresultErrorMessage(result);
        PQclear(result);
    }
    PQfinish(conn);
    return error;
}

}  // namespace

std::string PostgresAdminExec(const std::string& sql) { return PostgresExec("postgres", sql); }

std::string BackendName(EBackend backend)
{
    return backend == EBackend::SQLite ? "SQLite" : "PostgreSQL";
}

bool HavePostgresCluster()
{
    const char* port = std::getenv("PGPORT");
    return port != nullptr && port[0] != '\0';
}

std::string PostgresPort()
{
    const char* port = std::getenv("PGPORT");
    return port != nullptr ? port : "5432";
}

CTestDatabase::CTestDatabase(EBackend backend, const std::string& dir) : m_backend(backend)
{
    if (backend == EBackend::SQLite) {
        m_strAddress = dir + "/data/topscore.db";
        return;
    }
    if (!HavePostgresCluster()) {
        m_strProblem = "no PostgreSQL cluster: run under pg_virtualenv (ctest does)";
        return;
    }
    static std::atomic<int> counter{0};
    m_strName = "glidex_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    m_strProblem = PostgresExec("postgres", "CREATE DATABASE " + m_strName);
    m_strAddress = "postgresql://127.0.0.1:" + PostgresPort() + "/" + m_strName;
}

CTestDatabase::~CTestDatabase()
{
    if (!m_strName.empty())
        PostgresExec("postgres", "DROP DATABASE IF EXISTS " + m_strName + " WITH (FORCE)");
}

std::string CTestDatabase::Exec(const std::string& sql)
{
    if (m_backend == EBackend::PostgreSQL)
        return PostgresExec(m_strName, sql);
    sqlite3* db = nullptr;
    std::string message;
    if (sqlite3_open_v2(m_strAddress.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
    } else {
        message = "cannot open " + m_strAddress;
    }
    sqlite3_close(db);
    return message;
}

std::vector<std::vector<std::int64_t>> CTestDatabase::Ints(const std::string& sql)
{
    std::vector<std::vector<std::int64_t>> rows;
    if (m_backend == EBackend::PostgreSQL) {
        PGconn* conn = ConnectPostgres(m_strName);
        PGresult* result = PQexec(conn, sql.c_str());
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            for (int r = 0; r < PQntuples(result); ++r) {
                rows.emplace_back();
                for (int c = 0; c < PQnfields(result); ++c)
                    rows.back().push_back(std::strtoll(PQgetvalue(result, r, c), nullptr, 10));
            }
        }
        PQclear(result);
        PQfinish(conn);
        return rows;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_strAddress.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                rows.emplace_back();
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    rows.back().push_back(sqlite3_column_int64(stmt, c));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

long long CTestDatabase::Value(const std::string& sql)
{
    const auto rows = Ints(sql);
    return rows.empty() || rows[0].empty() ? -1 : rows[0][0];
}
