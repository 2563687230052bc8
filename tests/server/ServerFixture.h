// A test with its own running server and an empty database, run once on
// each backend (SQLite, and PostgreSQL when ctest runs the tests in a
// throwaway cluster).
#pragma once

#include "HttpClient.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

inline constexpr const char* kSubmitPath = "/glidex/cz/glidex.asp";
inline constexpr const char* kTablePath = "/glidex/cz/topscore_cz.asp";
inline constexpr const char* kEnglishTablePath = "/glidex/en/topscore_en.asp";
inline constexpr const char* kMarker = "@!@ready@!@";

// The query the game sends after a game on the standard playground: spaces
// as %20, Czech letters as percent-encoded UTF-8.
inline constexpr const char* kGameQuery =
    "name=Ji%C5%99%C3%AD%20K&score=1234&realname=Ji%C5%99%C3%AD%20Kr%C3%A1l&email=jiri.kral%"
    "40example.cz"
    "&date=1.%202.%201990&country=%C4%8Cesk%C3%A1%20republika&city=%C3%9Ast%C3%AD%20nad%20Labem"
    "&playground=1&usersnr=1";

// The piece count times over.
std::string Repeat(const std::string& piece, int count);

class CServerTest : public ::testing::TestWithParam<EBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::uint16_t Port() const { return m_server.Port(); }

    CHttpResult Get(const std::string& target) { return Request(Port(), target); }
    // GET of the submission page with this query.
    CHttpResult Submit(const std::string& query)
    {
        return Get(std::string(kSubmitPath) + "?" + query);
    }
    // A submission with everything but the given fields fixed.
    CHttpResult SubmitScore(const std::string& name, int score,
                            const std::string& email = "e%40x.cz", int playground = 1,
                            const std::string& city = "Brno");
    // The body of a Czech table page; extra is appended to the query.
    std::string Table(int playground, bool today, const std::string& extra = "")
    {
        return TableAt(kTablePath, playground, today, extra);
    }
    // The same in English.
    std::string EnglishTable(int playground, bool today, const std::string& extra = "")
    {
        return TableAt(kEnglishTablePath, playground, today, extra);
    }
    // The body of the table page at this path, which must answer 200.
    std::string TableAt(const std::string& path, int playground, bool today,
                        const std::string& extra = "");

    // Straight to the database, beside the running server.
    long long CountEntries() { return m_db.Value("SELECT COUNT(*) FROM scores"); }
    void ExecSql(const std::string& sql) { EXPECT_EQ(m_db.Exec(sql), ""); }

    CTempDir m_dir;
    CTestDatabase m_db{GetParam(), m_dir.Path()};
    CServerProcess m_server{m_db.Address(), m_dir.Path() + "/server.log"};
};
