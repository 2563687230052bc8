// Several servers on one PostgreSQL database, and PostgreSQL going away and
// coming back under load. Run by ctest inside a throwaway cluster
// (pg_virtualenv) on 127.0.0.1.
#include "PgScoreStore.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How old a table page another server shows may be (TablePageCache), and
// what a loaded test machine may add to it.
constexpr auto kStalenessBound = std::chrono::seconds(1);
constexpr auto kSlack = std::chrono::milliseconds(500);

std::string TablePath(int playground, bool today)
{
    return "/glidex/cz/topscore_cz.asp?section=1&playground=" + std::to_string(playground) +
           (today ? "&today=1" : "&today=0");
}

std::string SubmitPath(const std::string& name, std::int64_t score, int playground)
{
    return std::string(kSubmitPath) + "?name=" + name + "&score=" + std::to_string(score) +
           "&email=" + name + "%40x.cz&playground=" + std::to_string(playground) + "&usersnr=1";
}

bool Answered(const CHttpResult& reply)
{
    return reply.nStatus == 200 && reply.strBody.find(kMarker) != std::string::npos;
}

// The cluster pg_virtualenv made, stopped or started with pg_ctlcluster.
bool ControlCluster(const char* action)
{
    const char* version = std::getenv("PGVERSION");
    if (version == nullptr)
        return false;
    const std::string command = std::string("pg_ctlcluster ") + version + " regress " + action +
                                (std::string(action) == "stop" ? " -m fast" : "") +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class PostgresSharedTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePostgresCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: ctest runs these under pg_virtualenv";
        ASSERT_EQ(m_db.Problem(), "");
        ASSERT_TRUE(m_first.Start()) << m_first.Log();
        ASSERT_TRUE(m_second.Start()) << m_second.Log();
    }
    void TearDown() override
    {
        for (CServerProcess* server : {&m_first, &m_second})
            if (server->Port() != 0) {
                EXPECT_EQ(server->Stop(), 0) << server->Log();
            }
    }

    CTempDir m_dir;
    CTestDatabase m_db{EBackend::PostgreSQL, m_dir.Path()};
    CServerProcess m_first{m_db.Address(), m_dir.Path() + "/first.log"};
    CServerProcess m_second{m_db.Address(), m_dir.Path() + "/second.log"};
};

}  // namespace

TEST_F(PostgresSharedTableTest, EntrySubmittedToOneServerShowsOnTheOtherWithinTheBound)
{
    for (bool today : {false, true}) {
        const std::string name = today ? "dnes" : "celkove";
        // The other server has the page kept from just before.
        ASSERT_EQ(Request(m_second.Port(), TablePath(1, today)).nStatus, 200);
        const auto submitted = Clock::now();
        ASSERT_TRUE(Answered(Request(m_first.Port(), SubmitPath(name, 77, 1))));
        EXPECT_NE(
            Request(m_first.Port(), TablePath(1, today)).strBody.find("<td>" + name + "</td>"),
            std::string::npos)
            << "the server that stored it shows it at once";
        bool bShown = false;
        while (!bShown && Clock::now() - submitted < kStalenessBound + kSlack) {
            bShown = Request(m_second.Port(), TablePath(1, today))
                         .strBody.find("<td>" + name + "</td>") != std::string::npos;
            if (!bShown)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(bShown) << name << " not on the other server's page after "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                     submitted)
                                   .count()
                            << " ms";
    }
}

TEST_F(PostgresSharedTableTest, ConcurrentSubmissionsToBothServersKeepEveryRankRight)
{
    // Four clients, two per server, with scores that tie often, so that
    // inserts of equal scores race each other.
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    clients.reserve(4);
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c] {
            std::mt19937 random(c);
            const std::uint16_t port = (c % 2 == 0 ? m_first : m_second).Port();
            for (int i = 0; i < 80; ++i) {
                const std::int64_t score =
                    random() % 8 == 0 ? kMaxScore - random() % 3 : random() % 6;
                if (!Answered(
                        Request(port, SubmitPath("c" + std::to_string(c) + "n" + std::to_string(i),
                                                 score, 1 + static_cast<int>(random() % 2)))))
                    ++failed;
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    ASSERT_EQ(failed, 0);

    struct CEntry {
        std::int64_t nId, nPlayground, nDay, nScore;
    };
    std::vector<CEntry> all;
    for (const auto& row : m_db.Ints("SELECT id, playground, local_day, score FROM scores"))
        all.push_back({row[0], row[1], row[2], row[3]});
    ASSERT_EQ(all.size(), 320u);

    CPgScoreStore store;
    std::string error;
    ASSERT_TRUE(store.Open(m_db.Address(), error)) << error;
    int wrong = 0;
    for (const CEntry& me : all) {
        for (bool bToday : {false, true}) {
            std::int64_t above = 0;
            for (const CEntry& other : all)
                if (other.nPlayground == me.nPlayground && (!bToday || other.nDay == me.nDay) &&
                    (other.nScore > me.nScore || (other.nScore == me.nScore && other.nId < me.nId)))
                    ++above;
            CTableRow row;
            row.nId = me.nId;
            row.nScore = me.nScore;
            ASSERT_TRUE(store.Rank(static_cast<int>(me.nPlayground),
                                   bToday ? static_cast<int>(me.nDay) : 0, row));
            if (row.nRank != above + 1 && ++wrong <= 5)
                ADD_FAILURE() << "entry " << me.nId << " score " << me.nScore << " rank "
                              << row.nRank << ", counted " << above + 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PostgresSharedTableTest, DatabaseStoppedAndStartedUnderLoad)
{
    ASSERT_TRUE(std::getenv("PGVERSION") != nullptr) << "pg_virtualenv sets PGVERSION";
    std::atomic<bool> bStop{false};
    std::mutex lock;
    std::set<std::string> answered;
    std::map<int, int> submitStatuses, pageStatuses;
    int withMarkerButFailed = 0;
    std::vector<std::thread> clients;
    clients.reserve(3);
    for (int c = 0; c < 3; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; !bStop; ++i) {
                const std::string name = "z" + std::to_string(c) + "x" + std::to_string(i);
                const CServerProcess& server = c == 0 ? m_first : m_second;
                const CHttpResult submit = Request(server.Port(), SubmitPath(name, i % 50, 0));
                const CHttpResult page = Request(server.Port(), TablePath(0, i % 2 == 0));
                std::lock_guard guard(lock);
                ++submitStatuses[submit.nStatus];
                ++pageStatuses[page.nStatus];
                if (Answered(submit))
                    answered.insert(name);
                else if (submit.strBody.find(kMarker) != std::string::npos)
                    ++withMarkerButFailed;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(ControlCluster("stop"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    {
        std::lock_guard guard(lock);
        submitStatuses.clear();
        pageStatuses.clear();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::map<int, int> submitsWhileDown, pagesWhileDown;
    {
        std::lock_guard guard(lock);
        submitsWhileDown = submitStatuses;
        pagesWhileDown = pageStatuses;
        submitStatuses.clear();
        pageStatuses.clear();
    }
    ASSERT_TRUE(ControlCluster("start"));
    // Load goes on until both servers have stored entries again.
    std::size_t before = 0;
    {
        std::lock_guard guard(lock);
        before = answered.size();
    }
    const auto started = Clock::now();
    while (Clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard guard(lock);
        if (submitStatuses[200] >= 20 && pageStatuses[200] >= 20)
            break;
    }
    bStop = true;
    for (std::thread& client : clients)
        client.join();

    // While down: only 503 pages without the marker, for submissions and
    // table pages alike.
    EXPECT_GT(submitsWhileDown[503], 0);
    EXPECT_EQ(submitsWhileDown.size(), 1u) << "statuses other than 503 while the database was down";
    EXPECT_GT(pagesWhileDown[503], 0);
    EXPECT_EQ(pagesWhileDown.size(), 1u);
    EXPECT_EQ(withMarkerButFailed, 0);
    // Back without a restart of either server.
    EXPECT_GE(submitStatuses[200], 20);
    EXPECT_GE(pageStatuses[200], 20);
    EXPECT_GT(answered.size(), before);
    EXPECT_EQ(submitStatuses[0], 0) << "a request without reply";
    // Every answered entry is stored.
    std::string names;
    for (const std::string& name : answered)
        names += (names.empty() ? "'" : ",'") + name + "'";
    EXPECT_EQ(m_db.Value("SELECT COUNT(*) FROM scores WHERE name IN (" + names + ")"),
              static_cast<long long>(answered.size()));
    for (CServerProcess* server : {&m_first, &m_second}) {
        EXPECT_NE(server->Log().find("database unavailable"), std::string::npos) << server->Log();
        EXPECT_NE(server->Log().find("database available again"), std::string::npos)
            << server->Log();
    }
}

TEST_F(PostgresSharedTableTest, PasswordInTheAddressIsNeverShown)
{
    const char* password = std::getenv("PGPASSWORD");
    ASSERT_TRUE(password != nullptr && std::string(password).size() >= 8);
    const std::string hostPart =
        "@127.0.0.1:" + PostgresPort() + "/" + m_db.Address().substr(m_db.Address().rfind('/') + 1);

    // The right password: the server runs and never writes it out.
    CServerProcess right("postgresql://postgres:" + std::string(password) + hostPart,
                         m_dir.Path() + "/right.log");
    ASSERT_TRUE(right.Start()) << right.Log();
    EXPECT_TRUE(Answered(Request(right.Port(), SubmitPath("heslo", 5, 1))));
    EXPECT_EQ(Request(right.Port(), TablePath(1, false)).nStatus, 200);
    EXPECT_EQ(right.ListeningLine().find(password), std::string::npos);
    EXPECT_EQ(right.Stop(), 0);
    EXPECT_EQ(right.Log().find(password), std::string::npos) << right.Log();

    // A wrong one: refused with the reason, the password masked.
    CServerProcess wrong("postgresql://postgres:Wr0ng%21Secret" + hostPart,
                         m_dir.Path() + "/wrong.log");
    EXPECT_FALSE(wrong.Start());
    EXPECT_EQ(wrong.ExitStatus(), 1);
    const std::string log = wrong.Log();
    EXPECT_NE(log.find("password authentication failed"), std::string::npos) << log;
    EXPECT_NE(log.find("postgresql://postgres:***@127.0.0.1"), std::string::npos) << log;
    for (const char* secret : {"Wr0ng", "Secret"})
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST(PostgresLeastRightsTest, ServesAsARoleThatOwnsOnlyItsOwnSchema)
{
    if (!HavePostgresCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: ctest runs these under pg_virtualenv";
    CTempDir dir;
    const std::string role = "glidex_role_" + std::to_string(getpid());
    {
        CTestDatabase db(EBackend::PostgreSQL, dir.Path());
        ASSERT_EQ(db.Problem(), "");
        const std::string dbname = db.Address().substr(db.Address().rfind('/') + 1);
        // As the README sets it up.
        ASSERT_EQ(PostgresAdminExec("CREATE ROLE " + role + " LOGIN PASSWORD 'Role-Secret-1'"), "");
        ASSERT_EQ(db.Exec("REVOKE ALL ON DATABASE " + dbname +
                          " FROM PUBLIC; GRANT CONNECT ON DATABASE " + dbname + " TO " + role +
                          "; REVOKE CREATE ON SCHEMA public FROM PUBLIC; CREATE SCHEMA " + role +
                          " AUTHORIZATION " + role),
                  "");
        CServerProcess server("postgresql://" + role +
                                  ":Role-Secret-1@127.0.0.1:" + PostgresPort() + "/" + dbname,
                              dir.Path() + "/server.log");
        ASSERT_TRUE(server.Start()) << server.Log();
        EXPECT_TRUE(Answered(Request(server.Port(), SubmitPath("skromny", 9, 2))));
        EXPECT_NE(Request(server.Port(), TablePath(2, true)).strBody.find("<td>skromny</td>"),
                  std::string::npos);
        EXPECT_EQ(server.Stop(), 0) << server.Log();
        EXPECT_EQ(db.Value("SELECT COUNT(*) FROM pg_tables WHERE schemaname = '" + role +
                           "' AND tableowner = '" + role + "'"),
                  5)
            << "scores, schema_version, rank_levels, rank_counts and replays";
        EXPECT_EQ(db.Value("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), 0);
    }
    EXPECT_EQ(PostgresAdminExec("DROP ROLE " + role), "");
}
