// The SQLite store's write-ahead log under a steady stream of entries: the
// file stays near the store's limit, whether or not a reader holds a
// snapshot on the log now and then, and a reader reads the same entries
// for as long as it holds its snapshot.
#include "ScoreStore.h"
#include "ServerProcess.h"
#include "SqliteConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// About 250 pages, so that a few hundred entries pass it several times.
constexpr std::uint64_t kLimit = 1 << 20;
// The writer restarts the log at twice the limit at the latest, and a batch
// may write some pages past that.
constexpr std::uintmax_t kMostAfterRestart = 3 * kLimit;
constexpr int kCycles = 6;

struct CReaderPattern {
    const char* name;
    // Entries stored in each cycle while a reader holds a snapshot (0: no
    // reader), then after it lets go.
    int nHeld;
    int nFree;
};

const CReaderPattern kPatterns[] = {
    {"NoReader", 0, 300},
    {"ReaderNowAndThen", 40, 300},
    {"ReaderHoldingLonger", 300, 300},
};

void PrintTo(const CReaderPattern& pattern, std::ostream* os) { *os << pattern.name; }

class CLogLimitTest : public ::testing::TestWithParam<CReaderPattern> {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_store.Open(m_strPath, error)) << error;
        ASSERT_TRUE(m_reader.Open(m_strPath, false, error)) << error;
    }

    std::uintmax_t LogSize() const
    {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(m_strPath + "-wal", ec);
        return ec ? 0 : size;
    }

    long long Count()
    {
        return std::stoll("0" + m_reader.QueryText("SELECT COUNT(*) FROM scores"));
    }

    // Stores n entries from eight threads at once, each waiting for its
    // entry's commit as the server's requests do, so that batches follow
    // one another without a pause.
    void Store(int n)
    {
        constexpr int kThreads = 8;
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([this, n, t] {
                std::mt19937 random(static_cast<unsigned>(m_nStored + t));
                for (int i = t; i < n; i += kThreads) {
                    CScoreEntry entry;
                    entry.nPlayground = static_cast<int>(random() % 3);
                    entry.nUsers = 1;
                    entry.nScore = static_cast<std::int64_t>(random() % 2000000);
                    entry.strName = "hrac" + std::to_string(i);
                    std::int64_t nId = 0;
                    EXPECT_TRUE(m_store.Add(entry, 1780000000, "", nId));
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        m_nStored += n;
    }

    CTempDir m_dir;
    std::string m_strPath = m_dir.Path() + "/scores.db";
    CScoreStore m_store{kLimit};
    CSqliteConnection m_reader;
    int m_nStored = 0;
};

TEST_P(CLogLimitTest, LogStaysNearTheLimitUnderSteadyWrites)
{
    const CReaderPattern& pattern = GetParam();
    std::uintmax_t nLargest = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (pattern.nHeld > 0) {
            std::string error;
            ASSERT_TRUE(m_reader.Exec("BEGIN", error)) << error;
            const long long nSeen = Count();
            EXPECT_EQ(nSeen, m_nStored);
            Store(pattern.nHeld);
            EXPECT_EQ(Count(), nSeen) << "the snapshot changed in cycle " << cycle;
            nLargest = std::max(nLargest, LogSize());
            ASSERT_TRUE(m_reader.Exec("COMMIT", error)) << error;
        }
        Store(pattern.nFree);
        EXPECT_EQ(Count(), m_nStored) << "a new read sees every entry stored, cycle " << cycle;
        EXPECT_LE(LogSize(), kMostAfterRestart) << "cycle " << cycle;
        nLargest = std::max(nLargest, LogSize());
    }
    m_store.Close();
    EXPECT_EQ(m_reader.QueryText("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Count(), m_nStored);
    RecordProperty("largest_log_bytes", std::to_string(nLargest));
}

// Verifications write outside the batches: the log stays bounded after
// them as after submissions, and only the best entries keep their replays.
TEST(LogLimitAfterVerificationsTest, LogAndReplaysStayBounded)
{
    CTempDir dir;
    const std::string path = dir.Path() + "/scores.db";
    CScoreStore store(kLimit);
    std::string error;
    ASSERT_TRUE(store.Open(path, error)) << error;
    constexpr int kEntries = 60;
    constexpr int kKept = 3;
    const std::string replay(100 * 1024, 'r');
    std::uintmax_t nLargest = 0;
    for (int i = 0; i < kEntries; ++i) {
        CScoreEntry entry;
        entry.strName = "hrac";
        entry.nScore = i;
        std::int64_t nId = 0;
        ASSERT_TRUE(store.Add(entry, 1780000000, "", nId));
        CVerifiedReplay verified;
        verified.bytes = replay;
        verified.strGameHash = "game" + std::to_string(i);
        verified.nKeptReplays = kKept;
        EMarkOutcome outcome = EMarkOutcome::AlreadyVerified;
        ASSERT_TRUE(store.MarkVerified(nId, verified, outcome));
        EXPECT_EQ(outcome, EMarkOutcome::Marked);
        // The writer thread keeps the log bounded a moment after.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::error_code ec;
        nLargest = std::max(nLargest, std::filesystem::file_size(path + "-wal", ec));
    }
    CVerifiedReplay again;
    again.strGameHash = "game0";
    EMarkOutcome outcome = EMarkOutcome::Marked;
    std::int64_t nId = 0;
    ASSERT_TRUE(store.Add(CScoreEntry{}, 1780000000, "", nId));
    ASSERT_TRUE(store.MarkVerified(nId, again, outcome));
    EXPECT_EQ(outcome, EMarkOutcome::GameUsed);
    store.Close();
    EXPECT_LE(nLargest, kMostAfterRestart) << kEntries << " replays of 100 KiB";
    CSqliteConnection reader;
    ASSERT_TRUE(reader.Open(path, false, error)) << error;
    EXPECT_EQ(reader.QueryText("SELECT COUNT(*) FROM replays"), std::to_string(kKept));
    EXPECT_EQ(reader.QueryText("SELECT min(s.score) FROM replays AS r JOIN scores AS s"
                               " ON s.id = r.id"),
              std::to_string(kEntries - kKept))
        << "the best keep theirs";
    EXPECT_EQ(reader.QueryText("SELECT COUNT(*) FROM scores WHERE verified"),
              std::to_string(kEntries));
}

INSTANTIATE_TEST_SUITE_P(Readers, CLogLimitTest, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<CReaderPattern>& pattern) {
                             return std::string(pattern.param.name);
                         });

}  // namespace
