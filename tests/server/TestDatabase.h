// The database a test's server uses, on either backend: an SQLite file in
// the test's directory, or a fresh PostgreSQL database created on the
// cluster that libpq's environment names (the tests' throwaway cluster on
// 127.0.0.1) and dropped afterwards. Lets a test read and change it beside
// the running server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class EBackend { SQLite, PostgreSQL };

// For test names: "SQLite" or "PostgreSQL".
std::string BackendName(EBackend backend);

// Whether libpq's environment names a cluster for the PostgreSQL tests.
bool HavePostgresCluster();
// The cluster's 127.0.0.1 port, from PGPORT.
std::string PostgresPort();

// Runs statements on the cluster's "postgres" database as the cluster's
// superuser; returns the message, or "" when they ran.
std::string PostgresAdminExec(const std::string& sql);

class CTestDatabase {
public:
    // dir: the test's temporary directory (for SQLite).
    CTestDatabase(EBackend backend, const std::string& dir);
    ~CTestDatabase();
    CTestDatabase(const CTestDatabase&) = delete;
    CTestDatabase& operator=(const CTestDatabase&) = delete;

    EBackend Backend() const { return m_backend; }
    // The --db value: the SQLite path or a postgresql:// URI.
    const std::string& Address() const { return m_strAddress; }
    // Empty when the database could not be made.
    const std::string& Problem() const { return m_strProblem; }

    // Runs statements; returns the database's message, or "" when they ran.
    std::string Exec(const std::string& sql);
    // The rows of a query whose columns are all integers.
    std::vector<std::vector<std::int64_t>> Ints(const std::string& sql);
    // The first value of a one-value query, -1 when there is none.
    long long Value(const std::string& sql);

private:
    EBackend m_backend;
    std::string m_strAddress;
    std::string m_strName;  // the PostgreSQL database
    std::string m_strProblem;
};
