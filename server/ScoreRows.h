// The rows both score databases read back, mapped to the site's records in
// one place. The column order is the one their statements select: the
// shown columns of the table pages (GLIDEX_ROW_COLUMNS in ScoreSql.h and
// PgScoreSql.h) and the columns of kFindEntry. Row is anything that reads
// a column of one row by number: an SQLite statement on its current row,
// or one row of a PostgreSQL result (CPgRow).
#pragma once

#include "ScoreEntry.h"

#include <ctime>

template <typename Row>
CTableRow ReadTableRow(const Row& row)
{
    CTableRow out;
    out.nId = row.Int(0);
    out.strName = row.Text(1);
    out.nScore = row.Int(2);
    out.nUsers = static_cast<int>(row.Int(3));
    out.strCity = row.Text(4);
    out.strCountry = row.Text(5);
    out.tCreated = static_cast<std::time_t>(row.Int(6));
    out.bVerified = row.Int(7) != 0;
    return out;
}

template <typename Row>
void ReadStoredEntry(const Row& row, CStoredEntry& entry)
{
    entry.nId = row.Int(0);
    entry.nPlayground = static_cast<int>(row.Int(1));
    entry.nUsers = static_cast<int>(row.Int(2));
    entry.nScore = row.Int(3);
    entry.strToken = row.Text(4);
    entry.bVerified = row.Int(5) != 0;
    entry.strName = row.Text(6);
    entry.tCreated = static_cast<std::time_t>(row.Int(7));
}
