// The SQL of the score database: schema steps and the statements the table
// pages run. Kept together so the indexes and the queries they serve are
// read side by side.
#pragma once

#include <array>

namespace ScoreSql {

// Schema steps: step i brings PRAGMA user_version from i to i + 1. Add new
// steps at the end; never change a released one.
//
// local_day is the server's local date of the entry as yyyymmdd, fixed when
// it is stored, so "today's table" is an index range. Entries are never
// deleted, so id grows with time and orders ties: the earlier entry first.
inline constexpr std::array<const char*, 1> kSchemaSteps = {
    R"sql(
CREATE TABLE scores (
    id          INTEGER PRIMARY KEY,
    created_at  INTEGER NOT NULL,
    local_day   INTEGER NOT NULL,
    playground  INTEGER NOT NULL CHECK (playground BETWEEN 0 AND 2),
    users       INTEGER NOT NULL CHECK (users BETWEEN 1 AND 4),
    score       INTEGER NOT NULL CHECK (score BETWEEN 0 AND 2147483647),
    name        TEXT NOT NULL,
    real_name   TEXT NOT NULL,
    email       TEXT NOT NULL,
    birth_date  TEXT NOT NULL,
    country     TEXT NOT NULL,
    city        TEXT NOT NULL
);
CREATE INDEX scores_overall ON scores (playground, score DESC, id);
CREATE INDEX scores_daily ON scores (playground, local_day, score DESC, id);
)sql",
};

inline constexpr const char* kInsert =
    "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email,"
    " birth_date, country, city) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

// The shown columns, in the order the store reads them.
#define GLIDEX_ROW_COLUMNS "id, name, score, users, city, country, created_at"

// ?1 playground, ?2 number of rows, ?3 local day.
inline constexpr const char* kTopOverall =
    "SELECT " GLIDEX_ROW_COLUMNS " FROM scores WHERE playground = ?1"
    " ORDER BY score DESC, id ASC LIMIT ?2";
inline constexpr const char* kTopToday =
    "SELECT " GLIDEX_ROW_COLUMNS " FROM scores WHERE playground = ?1 AND local_day = ?3"
    " ORDER BY score DESC, id ASC LIMIT ?2";

// The newest entry with this name, score and e-mail.
// ?1 playground, ?2 score, ?3 name, ?4 email, ?5 local day.
inline constexpr const char* kFindOverall =
    "SELECT " GLIDEX_ROW_COLUMNS " FROM scores WHERE playground = ?1 AND score = ?2"
    " AND name = ?3 AND email = ?4 ORDER BY id DESC LIMIT 1";
inline constexpr const char* kFindToday =
    "SELECT " GLIDEX_ROW_COLUMNS " FROM scores WHERE playground = ?1 AND local_day = ?5"
    " AND score = ?2 AND name = ?3 AND email = ?4 ORDER BY id DESC LIMIT 1";

#undef GLIDEX_ROW_COLUMNS

// The rank of an entry: one more than the entries above it (higher score,
// or the same score stored earlier). ?1 playground, ?2 score, ?3 id, ?4 day.
inline constexpr const char* kRankOverall =
    "SELECT 1 + (SELECT COUNT(*) FROM scores WHERE playground = ?1 AND score > ?2)"
    " + (SELECT COUNT(*) FROM scores WHERE playground = ?1 AND score = ?2 AND id < ?3)";
inline constexpr const char* kRankToday =
    "SELECT 1 + (SELECT COUNT(*) FROM scores WHERE playground = ?1 AND local_day = ?4 AND score > ?2)"
    " + (SELECT COUNT(*) FROM scores WHERE playground = ?1 AND local_day = ?4 AND score = ?2 AND id < ?3)";

} // namespace ScoreSql
