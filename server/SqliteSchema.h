// The schema of the SQLite score database (ScoreSql.h): bringing a file up
// to this program's version, and reading the rank levels it counts by.
#pragma once

#include "SqliteConnection.h"

#include <string>
#include <vector>

// The newest schema version this program knows.
int SqliteSchemaVersion();

// Runs the schema steps the file lacks in one transaction on the writer's
// connection. Refuses a file written by a newer version.
bool MigrateSqliteSchema(CSqliteConnection& db, std::string& strError);

// The low bits each rank level leaves out, by level (BatchCounts.h).
bool ReadRankLevels(CSqliteConnection& db, std::vector<int>& nLevelShifts, std::string& strError);
