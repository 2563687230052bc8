// Every statement a table page runs is served by an index, in index order:
// no full scan and no sorting, however large the table grows.
#include "ScoreSql.h"
#include "ScoreStore.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

std::string QueryPlan(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &stmt,
                           nullptr) != SQLITE_OK)
        return "cannot prepare: " + std::string(sqlite3_errmsg(db));
    std::string plan;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) + "\n";
    sqlite3_finalize(stmt);
    return plan;
}

}  // namespace

TEST(QueryPlanTest, TableQueriesUseAnIndexAndNeverSort)
{
    CTempDir dir;
    const std::string path = dir.Path() + "/plan.db";
    {
        CScoreStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path, error)) << error;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql : {ScoreSql::kTopOverall, ScoreSql::kTopToday, ScoreSql::kFindOverall,
                            ScoreSql::kFindToday, ScoreSql::kRankOverall, ScoreSql::kRankToday}) {
        const std::string plan = QueryPlan(db, sql);
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
        EXPECT_EQ(plan.find("SCAN scores"), std::string::npos) << sql << "\n" << plan;
        EXPECT_NE(plan.find("USING"), std::string::npos) << sql << "\n" << plan;
    }
    // A rank reads a short range of bucket counts per level, never all the
    // counts of a table.
    for (const char* sql : {ScoreSql::kRankOverall, ScoreSql::kRankToday}) {
        const std::string plan = QueryPlan(db, sql);
        EXPECT_NE(plan.find("SEARCH c USING PRIMARY KEY (playground=? AND local_day=? AND level=? "
                            "AND bucket>? AND bucket<?)"),
                  std::string::npos)
            << sql << "\n"
            << plan;
    }
    sqlite3_close(db);
}
