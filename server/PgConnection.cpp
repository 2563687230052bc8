/*
 * Opens a libpq connection, prepares and runs statements on it, and hands each result over in a
 * CPgResult, which frees it. Open must succeed first, and a statement must be prepared on the
 * current connection before Run names it, since reopening drops the prepared statements. Open and
 * Prepare report failure by false and a one-line message, Run by a result that is not Ok().
 */
#include "PgConnection.h"

#include <cstdlib>
#include <vector>

namespace {

// Seconds a connection attempt may take before a request gives up on it,
// unless the URI or PGCONNECT_TIMEOUT says otherwise.
constexpr const char* kConnectTimeout = "3";

// Replaces libpq's default processor, which prints notices to stderr.
void IgnoreNotice(void*, const char*) {}

// libpq's message on one line: line breaks and tabs become single spaces.
std::string TrimmedMessage(const std::string& message)
{
    // Leading and trailing blanks are dropped too: "a\n\tb\n" becomes "a b".
    std::string out;
    for (char c : message) {
        const bool bSpace = c == '\n' || c == '\t' || c == ' ';
        if (!bSpace)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

}  // namespace

// libpq gives an empty string for NULL, which reads as 0 here; IsNull tells the two apart.
std::int64_t CPgResult::Int(int row, int column) const
{
    return std::strtoll(PQgetvalue(m_pResult, row, column), nullptr, 10);
}

bool CPgConnection::Open(const std::string& uri, std::string& strError)
{
    Close();
    // Later keywords win: the URI's own settings override these defaults.
    std::vector<const char*> keys = {"application_name", "client_encoding"};
    std::vector<const char*> values = {"glidex-topscore", "UTF8"};
    const char* envTimeout = std::getenv("PGCONNECT_TIMEOUT");
    // A connect_timeout keyword would override the environment variable, so the default is added
    // only when that is unset or empty.
    if (envTimeout == nullptr || envTimeout[0] == '\0') {
        keys.push_back("connect_timeout");
        values.push_back(kConnectTimeout);
    }
    keys.push_back("dbname");
    values.push_back(uri.c_str());
    // libpq reads the two parallel arrays up to the null key.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets libpq expand dbname as a connection URI instead of taking it as a plain
    // database name.
    m_pConn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (m_pConn != nullptr && PQstatus(m_pConn) == CONNECTION_OK) {
        PQsetNoticeProcessor(m_pConn, IgnoreNotice, nullptr);
        // The statements are a few index lookups each; compiling them
        // costs far more than it saves.
        CPgResult result = Exec("SET jit = off");
        if (result.Ok())
            return true;
        strError = "cannot set up the connection: " + TrimmedMessage(result.Error());
        Close();
        return false;
    }
    if (m_pConn == nullptr) {
        strError = "out of memory";
        return false;
    }
    // Host, port and error text belong to the connection, so they must be read before Close frees
    // it.
    const char* host = PQhost(m_pConn);
    const char* port = PQport(m_pConn);
    strError = std::string("cannot connect to PostgreSQL at host ") +
               (host && *host ? host : "(default)") + " port " + (port && *port ? port : "5432") +
               ": " + LastError();
    Close();
    return false;
}

void CPgConnection::Close()
{
    if (m_pConn != nullptr)
        PQfinish(m_pConn);
    // Makes a second Close, such as the destructor's, do nothing.
    m_pConn = nullptr;
}

bool CPgConnection::LooksAlive()
{
    // Input is read before the status is checked, so that a connection found closed while reading
    // is already marked bad.
    return m_pConn != nullptr && PQconsumeInput(m_pConn) != 0 && PQstatus(m_pConn) == CONNECTION_OK;
}

bool CPgConnection::Prepare(const char* name, const char* sql, std::string& strError)
{
    // No parameter types are given, so the server takes them from the casts in the SQL.
    CPgResult result(PQprepare(m_pConn, name, sql, 0, nullptr));
    if (result.Ok())
        return true;
    strError = TrimmedMessage(result.Error());
    return false;
}

namespace {

// One body for both Run overloads. The pointers refer to the strings in params, which outlive the
// blocking call.
template <typename Params>
CPgResult RunPrepared(PGconn* pConn, const char* name, const Params& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& param : params)
        values.push_back(param.c_str());
    // Without lengths and formats each parameter goes as zero-terminated text; the last 0 asks for
    // text results, which CPgResult::Int parses.
    return CPgResult(PQexecPrepared(pConn, name, static_cast<int>(values.size()), values.data(),
                                    nullptr, nullptr, 0));
}

}  // namespace

CPgResult CPgConnection::Run(const char* name, std::initializer_list<std::string> params)
{
    return RunPrepared(m_pConn, name, params);
}

CPgResult CPgConnection::Run(const char* name, const std::vector<std::string>& params)
{
    return RunPrepared(m_pConn, name, params);
}

std::string CPgConnection::LastError() const
{
    return m_pConn ? TrimmedMessage(PQerrorMessage(m_pConn)) : "no connection";
}
