#include "ServerFixture.h"

#include <sqlite3.h>

void CServerTest::SetUp()
{
    ASSERT_FALSE(m_dir.Path().empty());
    ASSERT_TRUE(m_server.Start()) << m_server.ListeningLine() << "\n" << m_server.Log();
}

void CServerTest::TearDown()
{
    EXPECT_EQ(m_server.Stop(), 0) << m_server.Log();
}

CHttpResult CServerTest::SubmitScore(const std::string& name, int score, const std::string& email, int playground,
                                     const std::string& city)
{
    return Submit("name=" + name + "&score=" + std::to_string(score) + "&realname=&email=" + email
                  + "&date=&country=CZ&city=" + city + "&playground=" + std::to_string(playground) + "&usersnr=1");
}

std::string CServerTest::Table(int playground, bool today, const std::string& extra)
{
    const CHttpResult page = Get("/glidex/cz/topscore_cz.asp?section=1&playground=" + std::to_string(playground)
                                 + (today ? "&today=1" : "&today=0") + extra);
    EXPECT_EQ(page.nStatus, 200);
    return page.strBody;
}

long long CServerTest::CountEntries()
{
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

void CServerTest::ExecSql(const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}
