// PostgreSQL's striped counts: a transaction that counts entries adds to a
// stripe no other transaction holds, so that concurrent batches of several
// processes never queue on the same wide count rows; with every stripe
// held it still stores its entries. Run on ctest's throwaway cluster.
#include "PgConnection.h"
#include "PgScoreSql.h"
#include "PgScoreStore.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kStripes = 16;  // of levels 2 and 3, schema step 4

// Two entries of playground 1 in one batch, or one entry alone (the
// counting trigger's way).
constexpr const char* kAddBatch =
    "SELECT scores_add(ARRAY[1780000000, 1780000000]::bigint[], ARRAY[20260528, 20260528],"
    " ARRAY[1, 1], ARRAY[1, 1], ARRAY[70000, 70001]::bigint[], ARRAY['a', 'b'], ARRAY['', ''],"
    " ARRAY['', ''], ARRAY['', ''], ARRAY['', ''], ARRAY['', ''], ARRAY['', ''])";
constexpr const char* kAddOne =
    "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email,"
    " birth_date, country, city) VALUES (1780000000, 20260528, 1, 1, 70000, 'a', '', '', '', '', "
    "'')";

struct CStripeCase {
    const char* name;
    const char* sql;
    // Stripes another open transaction holds: all but stripe 9, all, none.
    enum { AllBut9, All, None } held;
};

void PrintTo(const CStripeCase& test, std::ostream* os) { *os << test.name; }

const CStripeCase kCases[] = {
    {"BatchTakesTheFreeStripe", kAddBatch, CStripeCase::AllBut9},
    {"EntryAloneTakesTheFreeStripe", kAddOne, CStripeCase::AllBut9},
    {"BatchWithEveryStripeHeldTakesItsOwn", kAddBatch, CStripeCase::All},
    {"EntryAloneWithEveryStripeHeldTakesItsOwn", kAddOne, CStripeCase::All},
    {"BatchAloneTakesItsOwn", kAddBatch, CStripeCase::None},
};

class PostgresStripeTest : public ::testing::TestWithParam<CStripeCase> {
protected:
    void SetUp() override
    {
        if (!HavePostgresCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: ctest runs these under pg_virtualenv";
        ASSERT_EQ(m_db.Problem(), "");
        std::string error;
        {
            CPgScoreStore store;  // brings the schema up to date
            ASSERT_TRUE(store.Open(m_db.Address(), error)) << error;
        }
        ASSERT_TRUE(m_holder.Open(m_db.Address(), error)) << error;
        ASSERT_TRUE(m_writer.Open(m_db.Address(), error)) << error;
    }

    CTempDir m_dir;
    CTestDatabase m_db{EBackend::PostgreSQL, m_dir.Path()};
    CPgConnection m_holder, m_writer;
};

TEST_P(PostgresStripeTest, CountsGoToAStripeNoOtherTransactionHolds)
{
    const CStripeCase& test = GetParam();
    ASSERT_TRUE(m_holder.Exec("BEGIN").Ok());
    for (int stripe = 0; stripe < kStripes; ++stripe) {
        if (test.held == CStripeCase::None || (test.held == CStripeCase::AllBut9 && stripe == 9))
            continue;
        const std::string lock = "SELECT pg_advisory_xact_lock(" +
                                 std::to_string(PgScoreSql::kStripeLockClass) + ", " +
                                 std::to_string(stripe) + ")";
        ASSERT_TRUE(m_holder.Exec(lock.c_str()).Ok());
    }
    const CPgResult pid = m_writer.Exec("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.Ok());
    const std::int64_t own = pid.Int(0, 0) % kStripes;

    const CPgResult added = m_writer.Exec(test.sql);
    ASSERT_TRUE(added.Ok()) << added.Error();
    const CPgResult stripes =
        m_writer.Exec("SELECT DISTINCT stripe FROM rank_counts WHERE level >= 2 ORDER BY 1");
    ASSERT_TRUE(stripes.Ok()) << stripes.Error();
    ASSERT_EQ(stripes.Rows(), 1) << "one stripe per transaction";
    EXPECT_EQ(stripes.Int(0, 0), test.held == CStripeCase::AllBut9 ? 9 : own);
    EXPECT_TRUE(m_holder.Exec("COMMIT").Ok());
}

INSTANTIATE_TEST_SUITE_P(Postgres, PostgresStripeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CStripeCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
