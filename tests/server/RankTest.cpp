// Ranks at any depth: the store's rank of every entry against a count over
// all entries, for entries stored by the server (one at a time, and queued
// together so that they are stored in batches), by hand, in an older
// database that is brought up to date, and after entries are removed by hand.
#include "Pages.h"
#include "PgScoreSql.h"
#include "PgScoreStore.h"
#include "ScoreSql.h"
#include "ScoreStore.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

struct CStored {
    std::int64_t nId;
    int nPlayground;
    int nDay;
    std::int64_t nScore;
};

// Two days three days apart, at noon so that no zone moves them.
constexpr std::time_t kDayOne = 1780000000 - 1780000000 % 86400 + 43200;
constexpr std::time_t kDayTwo = kDayOne + 3 * 86400;

// Entries with many ties (small scores) and a few scores from the top of the
// range, where the high bucket levels are used.
std::vector<CScoreEntry> RandomEntries(std::mt19937& random, int count)
{
    std::vector<CScoreEntry> entries(count);
    for (CScoreEntry& entry : entries) {
        entry.nPlayground = static_cast<int>(random() % 3);
        entry.nUsers = 1;
        switch (random() % 4) {
        case 0: entry.nScore = kMaxScore - static_cast<std::int64_t>(random() % 40); break;
        case 1: entry.nScore = static_cast<std::int64_t>(random() % 100000); break;
        default: entry.nScore = static_cast<std::int64_t>(random() % 25);
        }
    }
    return entries;
}

std::int64_t BruteForceRank(const std::vector<CStored>& all, const CStored& me, bool bToday)
{
    std::int64_t above = 0;
    for (const CStored& other : all)
        if (other.nPlayground == me.nPlayground && (!bToday || other.nDay == me.nDay) &&
            (other.nScore > me.nScore || (other.nScore == me.nScore && other.nId < me.nId)))
            ++above;
    return above + 1;
}

// An insert as one would type it into sqlite3 or psql.
std::string InsertByHand(const CScoreEntry& entry, std::time_t t)
{
    return "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, "
           "email,"
           " birth_date, country, city) VALUES (" +
           std::to_string(t) + ", " + std::to_string(IScoreStore::LocalDay(t)) + ", " +
           std::to_string(entry.nPlayground) + ", 1, " + std::to_string(entry.nScore) +
           ", 'hand', '', '', '', '', '');";
}

// The store's ranks on each backend (PostgreSQL under ctest's throwaway
// cluster), with the database changed by hand beside it.
class CRankTest : public ::testing::TestWithParam<EBackend> {
protected:
    void SetUp() override
    {
        if (GetParam() == EBackend::PostgreSQL && !HavePostgresCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: ctest runs these under pg_virtualenv";
        ASSERT_EQ(m_db.Problem(), "");
        std::filesystem::create_directories(m_dir.Path() + "/data");
    }

    // Opens the store on the test's database (creating or upgrading it).
    std::unique_ptr<IScoreStore> OpenStore()
    {
        std::string error;
        if (GetParam() == EBackend::SQLite) {
            auto store = std::make_unique<CScoreStore>();
            if (store->Open(m_db.Address(), error))
                return store;
        } else {
            auto store = std::make_unique<CPgScoreStore>();
            if (store->Open(m_db.Address(), error))
                return store;
        }
        ADD_FAILURE() << error;
        return nullptr;
    }

    // The schema of an older version: its steps, and the version marked.
    std::string OlderSchema(int version) const
    {
        std::string sql;
        for (int step = 0; step < version; ++step)
            sql += GetParam() == EBackend::SQLite ? ScoreSql::kSchemaSteps[step]
                                                  : PgScoreSql::kSchemaSteps[step];
        if (GetParam() == EBackend::SQLite)
            return sql + "PRAGMA user_version=" + std::to_string(version) + ";";
        return sql +
               "CREATE TABLE schema_version (version integer NOT NULL); INSERT INTO "
               "schema_version VALUES (" +
               std::to_string(version) + ");";
    }

    // Entries stored by hand in a database of an older version, then the
    // store opened on it (bringing it up to date) and more entries added.
    void ExpectOlderDatabaseCountedWhenOpened(int version)
    {
        std::string sql = "BEGIN;" + OlderSchema(version);
        const std::vector<CScoreEntry> entries = RandomEntries(m_random, 300);
        for (std::size_t i = 0; i < entries.size(); ++i)
            sql += InsertByHand(entries[i], i % 2 == 0 ? kDayOne : kDayTwo);
        ASSERT_EQ(m_db.Exec(sql + "COMMIT;"), "");

        std::unique_ptr<IScoreStore> store = OpenStore();
        ASSERT_TRUE(store);
        std::int64_t nId = 0;
        for (const CScoreEntry& entry : RandomEntries(m_random, 50))
            ASSERT_TRUE(store->Add(entry, kDayTwo, "", nId));
        ExpectEveryRankRight(*store, "upgraded");
        EXPECT_EQ(m_db.Value("SELECT COUNT(*) FROM scores WHERE token = '' AND"
                             " CAST(verified AS integer) = 0"),
                  350)
            << "every entry kept, none of them verified";
    }

    std::vector<CStored> Entries()
    {
        std::vector<CStored> all;
        for (const auto& row :
             m_db.Ints("SELECT id, playground, local_day, score FROM scores ORDER BY id"))
            all.push_back({row[0], static_cast<int>(row[1]), static_cast<int>(row[2]), row[3]});
        return all;
    }

    // The store's rank of every entry, overall and of its day, against the
    // count over all entries.
    void ExpectEveryRankRight(IScoreStore& store, const char* stage)
    {
        const std::vector<CStored> all = Entries();
        ASSERT_GT(all.size(), 100u) << stage;
        int wrong = 0;
        for (const CStored& me : all) {
            for (bool bToday : {false, true}) {
                CTableRow row;
                row.nId = me.nId;
                row.nScore = me.nScore;
                ASSERT_TRUE(store.Rank(me.nPlayground, bToday ? me.nDay : 0, row)) << stage;
                if (row.nRank != BruteForceRank(all, me, bToday) && ++wrong <= 5)
                    ADD_FAILURE() << stage << ": entry " << me.nId << " score " << me.nScore
                                  << (bToday ? " today" : " overall") << " rank " << row.nRank
                                  << ", counted " << BruteForceRank(all, me, bToday);
            }
        }
        EXPECT_EQ(wrong, 0) << stage;
    }

    // What became of entries queued with AddLater.
    struct COutcome {
        bool bAnswered = false;
        bool bStored = false;
        std::int64_t nId = 0;
    };

    // Queues the entries all at once (the store makes batches of them) and
    // waits until every one is answered.
    std::vector<COutcome> AddTogether(IScoreStore& store, const std::vector<CScoreEntry>& entries,
                                      std::time_t t)
    {
        std::vector<COutcome> outcomes(entries.size());
        std::mutex lock;
        std::condition_variable answered;
        std::size_t nAnswered = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
            store.AddLater(entries[i], i % 3 == 0 ? kDayOne : t, "",
                           [&, i](bool bStored, std::int64_t nId) {
                               std::lock_guard guard(lock);
                               outcomes[i] = {true, bStored, nId};
                               ++nAnswered;
                               answered.notify_all();
                           });
        std::unique_lock guard(lock);
        answered.wait(guard, [&] { return nAnswered == entries.size(); });
        return outcomes;
    }

    CTempDir m_dir;
    CTestDatabase m_db{GetParam(), m_dir.Path()};
    std::mt19937 m_random{20261215};
};

INSTANTIATE_TEST_SUITE_P(Backends, CRankTest,
                         ::testing::Values(EBackend::SQLite, EBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<EBackend>& test) {
                             return BackendName(test.param);
                         });

}  // namespace

TEST_P(CRankTest, StoredByTheServerAndByHandThenRemovedByHand)
{
    std::unique_ptr<IScoreStore> store = OpenStore();
    ASSERT_TRUE(store);
    const std::vector<CScoreEntry> entries = RandomEntries(m_random, 400);
    std::int64_t nId = 0;
    std::string byHand = "BEGIN;";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::time_t t = i % 3 == 0 ? kDayOne : kDayTwo;
        if (i % 5 == 0)
            byHand += InsertByHand(entries[i], t);
        else
            ASSERT_TRUE(store->Add(entries[i], t, "", nId));
    }
    ASSERT_EQ(m_db.Exec(byHand + "COMMIT;"), "");
    ExpectEveryRankRight(*store, "stored");

    ASSERT_EQ(m_db.Exec("DELETE FROM scores WHERE id % 7 = 3 OR score = 5"), "");
    ExpectEveryRankRight(*store, "after removal");

    const std::string first = "(SELECT min(id) FROM scores)";
    EXPECT_NE(m_db.Exec("UPDATE scores SET score = score + 1 WHERE id = " + first), "")
        << "a changed score would void the counts";
    EXPECT_EQ(m_db.Exec("UPDATE scores SET city = 'Olomouc' WHERE id = " + first), "");
}

// Entries that arrive together are stored in batches, many of them with the
// same score (and of the same day): each batch is counted at once, and each
// entry still gets the ties stored before it, in and before its batch.
TEST_P(CRankTest, EntriesQueuedTogetherAreCountedInBatches)
{
    std::unique_ptr<IScoreStore> store = OpenStore();
    ASSERT_TRUE(store);
    for (int round = 0; round < 3; ++round) {
        const std::vector<CScoreEntry> entries = RandomEntries(m_random, 300);
        const std::vector<COutcome> outcomes = AddTogether(*store, entries, kDayTwo);
        std::map<std::int64_t, std::int64_t> scores;
        for (const auto& row : m_db.Ints("SELECT id, score FROM scores"))
            scores[row[0]] = row[1];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(outcomes[i].bStored) << "round " << round << ", entry " << i;
            EXPECT_EQ(scores[outcomes[i].nId], entries[i].nScore)
                << "entry " << i << " answered with the id of another";
        }
        std::string byHand = "BEGIN;";
        for (const CScoreEntry& entry : RandomEntries(m_random, 20))
            byHand += InsertByHand(entry, kDayTwo);
        ASSERT_EQ(m_db.Exec(byHand + "COMMIT;"), "");
    }
    EXPECT_EQ(m_db.Value("SELECT COUNT(*) FROM scores"), 960);
    ExpectEveryRankRight(*store, "batches");
}

// An entry the database refuses (here a playground out of its range) leaves
// the other entries that came with it stored and counted, their texts as
// they were sent.
TEST_P(CRankTest, EntryRefusedInABatchSpoilsNoOther)
{
    std::unique_ptr<IScoreStore> store = OpenStore();
    ASSERT_TRUE(store);
    const std::vector<std::string> names = {
        "quote \" and backslash \\",
        "{braces},commas",
        "NULL",
        "",
        " spaces ",
        "Jiří Žák",
        "it's",
        "\\\"",
    };
    std::vector<CScoreEntry> entries = RandomEntries(m_random, 120);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].strName = names[i % names.size()];
        entries[i].strEmail = "e" + std::to_string(i) + "@x.cz";
    }
    entries[37].nPlayground = 7;
    const std::vector<COutcome> outcomes = AddTogether(*store, entries, kDayTwo);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_TRUE(outcomes[i].bAnswered);
        EXPECT_EQ(outcomes[i].bStored, i != 37) << "entry " << i;
        if (i == 37)
            continue;
        CTableRow row;
        bool bFound = false;
        ASSERT_TRUE(store->Find(entries[i].nPlayground, 0, entries[i].strName, entries[i].nScore,
                                entries[i].strEmail, row, bFound));
        EXPECT_TRUE(bFound) << "entry " << i << " named '" << entries[i].strName << "'";
        EXPECT_EQ(row.nId, outcomes[i].nId) << "entry " << i;
    }
    EXPECT_EQ(m_db.Value("SELECT COUNT(*) FROM scores"), 119);
    ExpectEveryRankRight(*store, "one refused");
}

// The first version, before ranks were counted.
TEST_P(CRankTest, DatabaseOfTheFirstVersionIsCountedWhenOpened)
{
    ExpectOlderDatabaseCountedWhenOpened(1);
}

// The third, whose counts have eight levels of 4 bits: counted anew.
TEST_P(CRankTest, DatabaseOfTheThirdVersionIsCountedAnewWhenOpened)
{
    ExpectOlderDatabaseCountedWhenOpened(3);
}

TEST_P(CServerTest, DeepHighlightedEntriesShowTheirCountedRank)
{
    std::mt19937 random(7);
    std::vector<CStored> all;
    for (int i = 0; i < 300; ++i) {
        const int score = static_cast<int>(random() % 60);
        ASSERT_EQ(SubmitScore("h" + std::to_string(i), score, "h" + std::to_string(i) + "%40x.cz")
                      .nStatus,
                  200);
        all.push_back({i + 1, 1, 0, score});
    }
    for (int i = 0; i < 300; i += 23) {
        const std::string rank = std::to_string(BruteForceRank(all, all[i], false));
        const std::string who = "h" + std::to_string(i);
        for (bool today : {false, true}) {
            const std::string page =
                Table(1, today,
                      "&name=" + who + "&score=" + std::to_string(all[i].nScore) + "&email=" + who +
                          "%40x.cz");
            const std::string row =
                "<tr class=\"me\"><td class=\"n\">" + rank + ".</td><td>" + who + "</td>";
            EXPECT_NE(page.find(row), std::string::npos) << who << " should rank " << rank;
        }
    }
}

TEST(TablePageTest, EntryAddedToThePlainPageGivesTheWholePage)
{
    // A deep highlight is served as the kept plain page with the entry
    // added: it must be the page TablePage builds with the entry.
    std::vector<CTableRow> rows(kTableLength);
    for (int i = 0; i < kTableLength; ++i) {
        rows[i].nId = i + 1;
        rows[i].nRank = i + 1;
        rows[i].nScore = 1000 - i;
        rows[i].strName = "p" + std::to_string(i);
        rows[i].strCity = "Brno";
    }
    CTableRow mine;
    mine.nId = 500;
    mine.nRank = 4321;
    mine.nScore = 3;
    mine.strName = "<Já & ty>";
    mine.strCountry = "Česko";
    for (const ELanguage language : kLanguages) {
        const CPageTexts& texts = PageTexts(language);
        for (bool today : {false, true}) {
            CTableRequest plain;
            plain.nPlayground = 2;
            plain.bToday = today;
            CTableRequest named = plain;
            named.bHighlight = true;
            named.strName = mine.strName;
            named.nScore = mine.nScore;
            named.strEmail = "ja@x.cz";
            const std::time_t now = kDayTwo;
            EXPECT_EQ(WithOwnEntry(texts, TablePage(texts, plain, rows, std::nullopt, now), mine),
                      TablePage(texts, named, rows, mine, now))
                << texts.strLangCode << " " << today;
        }
    }
}
