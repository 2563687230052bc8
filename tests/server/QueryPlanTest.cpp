// Every statement a table page runs is served by an index, in index order:
// no full scan and no sorting, however large the table grows.
#include "ScoreSql.h"
#include "ScoreStore.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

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
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &stmt, nullptr),
                  SQLITE_OK)
            << sql;
        std::string plan;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) + "\n";
        sqlite3_finalize(stmt);
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
        EXPECT_EQ(plan.find("SCAN scores"), std::string::npos) << sql << "\n" << plan;
        EXPECT_NE(plan.find("USING"), std::string::npos) << sql << "\n" << plan;
    }
    sqlite3_close(db);
}
