#include "ServerFixture.h"

void CServerTest::SetUp()
{
    ASSERT_FALSE(m_dir.Path().empty());
    if (GetParam() == EBackend::PostgreSQL && !HavePostgresCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: ctest runs these under pg_virtualenv";
    ASSERT_EQ(m_db.Problem(), "");
    ASSERT_TRUE(m_server.Start()) << m_server.ListeningLine() << "\n" << m_server.Log();
}

void CServerTest::TearDown()
{
    if (m_server.Port() != 0) {
        EXPECT_EQ(m_server.Stop(), 0) << m_server.Log();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CServerTest,
                         ::testing::Values(EBackend::SQLite, EBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<EBackend>& test) {
                             return BackendName(test.param);
                         });

CHttpResult CServerTest::SubmitScore(const std::string& name, int score, const std::string& email,
                                     int playground, const std::string& city)
{
    return Submit("name=" + name + "&score=" + std::to_string(score) + "&realname=&email=" + email +
                  "&date=&country=CZ&city=" + city + "&playground=" + std::to_string(playground) +
                  "&usersnr=1");
}

std::string CServerTest::TableAt(const std::string& path, int playground, bool today,
                                 const std::string& extra)
{
    const std::string target = path + "?section=1&playground=" + std::to_string(playground) +
                               (today ? "&today=1" : "&today=0") + extra;
    const CHttpResult page = Get(target);
    EXPECT_EQ(page.nStatus, 200) << target;
    return page.strBody;
}

std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}
