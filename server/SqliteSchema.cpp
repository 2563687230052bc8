#include "SqliteSchema.h"

#include "ScoreSql.h"

#include <cstdint>

int SqliteSchemaVersion() { return static_cast<int>(ScoreSql::kSchemaSteps.size()); }

bool MigrateSqliteSchema(CSqliteConnection& db, std::string& strError)
{
    if (!db.Exec("BEGIN IMMEDIATE", strError))
        return false;
    const int version = std::stoi("0" + db.QueryText("PRAGMA user_version"));
    if (version > SqliteSchemaVersion()) {
        strError = "the database has schema version " + std::to_string(version) +
                   ", newer than this program's " + std::to_string(SqliteSchemaVersion());
        db.Exec("ROLLBACK", strError);
        return false;
    }
    for (int step = version; step < SqliteSchemaVersion(); ++step) {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(step + 1);
        if (!db.Exec(ScoreSql::kSchemaSteps[step], strError) ||
            !db.Exec(setVersion.c_str(), strError)) {
            std::string ignored;
            db.Exec("ROLLBACK", ignored);
            return false;
        }
    }
    return db.Exec("COMMIT", strError);
}

bool ReadRankLevels(CSqliteConnection& db, std::vector<int>& nLevelShifts, std::string& strError)
{
    nLevelShifts.clear();
    CSqliteStatement levels;
    if (!levels.Prepare(db.Get(), ScoreSql::kRankLevels)) {
        strError = db.LastError();
        return false;
    }
    int rc;
    while ((rc = levels.Step()) == SQLITE_ROW) {
        // Levels are numbered from 0 up, level 0 counting exact scores.
        if (levels.Int(0) != static_cast<std::int64_t>(nLevelShifts.size()) ||
            (nLevelShifts.empty() && levels.Int(1) != 0)) {
            strError = "the database's rank levels are not numbered 0, 1, 2 ...";
            return false;
        }
        nLevelShifts.push_back(static_cast<int>(levels.Int(1)));
    }
    if (rc != SQLITE_DONE || nLevelShifts.empty()) {
        strError = rc != SQLITE_DONE ? db.LastError() : "the database has no rank levels";
        return false;
    }
    return true;
}
