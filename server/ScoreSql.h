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
//
// Step 2: ranks at any depth. rank_counts holds, per playground and table
// (local_day 0 for the overall table, else that day), how many entries fall
// in each bucket of scores at eight levels: level L groups the scores that
// agree above their lowest 4 * L bits, so level 0 counts each exact score.
// The entries above a score s are then the sum, over the levels, of the at
// most 15 buckets right of s's own bucket inside its parent: eight short
// index ranges, however deep s lies. ties_before and ties_before_today keep
// how many entries of the same playground and score (of that day) were
// stored before this one. Triggers keep both up to date in the transaction
// of every insert or delete, whoever makes it (sqlite3 by hand, say; the
// server's writer does the same itself, a batch at a time, see kInsert); a
// stored entry's score, playground and day never change.
//
// Step 3: entries proven by a replay. token is the secret the submission's
// reply handed out ('' for entries stored before), verified is set once a
// replay of the game proved the entry, and the replay is kept in replays,
// away from the rows the table pages read.
//
// Step 4: four levels of 8 bits instead of eight of 4 (level L groups the
// scores that agree above their lowest 8 * L bits), counted anew. An entry
// then changes 8 count rows instead of 16, and fewer pages per commit; a
// rank reads at most 255 buckets per level, a few pages.
//
// Step 5: what a replay proved. game_hash is the hash of the game that
// verified the entry (no game proves two entries; entries verified before
// have none), speed its tick interval; a verified entry whose replay was
// dropped as beyond the best keeps both.
inline constexpr std::array<const char*, 5> kSchemaSteps = {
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
    R"sql(
CREATE TABLE rank_levels (level INTEGER PRIMARY KEY, shift INTEGER NOT NULL);
INSERT INTO rank_levels VALUES (0, 0), (1, 4), (2, 8), (3, 12), (4, 16), (5, 20), (6, 24), (7, 28);
CREATE TABLE rank_counts (
    playground  INTEGER NOT NULL,
    local_day   INTEGER NOT NULL,
    level       INTEGER NOT NULL,
    bucket      INTEGER NOT NULL,
    n           INTEGER NOT NULL,
    PRIMARY KEY (playground, local_day, level, bucket)
) WITHOUT ROWID;
ALTER TABLE scores ADD COLUMN ties_before INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN ties_before_today INTEGER NOT NULL DEFAULT 0;

INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, 0, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, level, score >> shift;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, local_day, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, local_day, level, score >> shift;
UPDATE scores SET ties_before = t.overall, ties_before_today = t.today
FROM (SELECT id,
             ROW_NUMBER() OVER (PARTITION BY playground, score ORDER BY id) - 1 AS overall,
             ROW_NUMBER() OVER (PARTITION BY playground, local_day, score ORDER BY id) - 1 AS today
      FROM scores) AS t
WHERE scores.id = t.id;

CREATE TRIGGER scores_counted AFTER INSERT ON scores BEGIN
    UPDATE scores SET
        ties_before = coalesce((SELECT n FROM rank_counts WHERE playground = NEW.playground
                                AND local_day = 0 AND level = 0 AND bucket = NEW.score), 0),
        ties_before_today = coalesce((SELECT n FROM rank_counts WHERE playground = NEW.playground
                                      AND local_day = NEW.local_day AND level = 0 AND bucket = NEW.score), 0)
    WHERE id = NEW.id;
    INSERT INTO rank_counts (playground, local_day, level, bucket, n)
        SELECT NEW.playground, day.d, level, NEW.score >> shift, 1
        FROM rank_levels, (SELECT 0 AS d UNION ALL SELECT NEW.local_day) AS day WHERE true
        ON CONFLICT DO UPDATE SET n = n + 1;
END;

CREATE TRIGGER scores_uncounted AFTER DELETE ON scores BEGIN
    UPDATE rank_counts SET n = n - 1
    WHERE (playground, local_day, level, bucket) IN
        (SELECT OLD.playground, day.d, level, OLD.score >> shift
         FROM rank_levels, (SELECT 0 AS d UNION ALL SELECT OLD.local_day) AS day);
    UPDATE scores SET ties_before = ties_before - 1
    WHERE playground = OLD.playground AND score = OLD.score AND id > OLD.id;
    UPDATE scores SET ties_before_today = ties_before_today - 1
    WHERE playground = OLD.playground AND local_day = OLD.local_day AND score = OLD.score AND id > OLD.id;
END;

CREATE TRIGGER scores_fixed BEFORE UPDATE OF playground, local_day, score ON scores BEGIN
    SELECT RAISE(ABORT, 'a stored score, playground or day never changes; delete the entry instead');
END;
)sql",
    R"sql(
ALTER TABLE scores ADD COLUMN token TEXT NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0 CHECK (verified IN (0, 1));
CREATE TABLE replays (
    id      INTEGER PRIMARY KEY,
    bytes   BLOB NOT NULL
);
CREATE TRIGGER scores_replay_dropped AFTER DELETE ON scores BEGIN
    DELETE FROM replays WHERE id = OLD.id;
END;
)sql",
    R"sql(
DELETE FROM rank_levels;
INSERT INTO rank_levels VALUES (0, 0), (1, 8), (2, 16), (3, 24);
DELETE FROM rank_counts;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, 0, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, level, score >> shift;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, local_day, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, local_day, level, score >> shift;
)sql",
    R"sql(
ALTER TABLE scores ADD COLUMN game_hash TEXT;
ALTER TABLE scores ADD COLUMN speed INTEGER;
CREATE UNIQUE INDEX scores_game_hash ON scores (game_hash) WHERE game_hash IS NOT NULL;
)sql",
};

// The server's own writes: its connection runs without triggers and keeps
// the counts of steps 2 and 4 itself, a batch of entries at a time
// (BatchCounts.h): each count row the batch changes is added to once, then
// the entries are inserted with their ties.
// ?13 ties_before, ?14 ties_before_today.
inline constexpr const char* kInsert =
    "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email,"
    " birth_date, country, city, token, ties_before, ties_before_today)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
// ?1 playground, ?2 local day (0 for the overall table), ?3 level, ?4
// bucket, ?5 entries added; returns the new count.
inline constexpr const char* kAddToCount =
    "INSERT INTO rank_counts (playground, local_day, level, bucket, n) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT DO UPDATE SET n = n + excluded.n RETURNING n";
inline constexpr const char* kRankLevels = "SELECT level, shift FROM rank_levels ORDER BY level";

// ?1 id.
inline constexpr const char* kFindEntry =
    "SELECT id, playground, users, score, token, verified, name, created_at FROM scores"
    " WHERE id = ?1";
// A verification's statements, in one transaction: whether the game proved
// an entry already (?1 game hash), the mark (?1 id, ?2 game hash, ?3 speed)
// and, when it changed a row, the replay kept, then the playground's
// replays beyond the best dropped (?1 playground, ?2 how many stay).
inline constexpr const char* kGameUsed = "SELECT 1 FROM scores WHERE game_hash = ?1";
inline constexpr const char* kMarkVerified =
    "UPDATE scores SET verified = 1, game_hash = ?2, speed = ?3 WHERE id = ?1 AND verified = 0";
inline constexpr const char* kKeepReplay = "INSERT INTO replays (id, bytes) VALUES (?1, ?2)";
inline constexpr const char* kDropReplays =
    "DELETE FROM replays WHERE id IN (SELECT r.id FROM replays AS r JOIN scores AS s"
    " ON s.id = r.id WHERE s.playground = ?1 ORDER BY s.score DESC, s.id ASC LIMIT -1 OFFSET ?2)";
// ?1 id: whether the entry is verified, and its replay (NULL when dropped).
inline constexpr const char* kLoadReplay =
    "SELECT s.verified, r.bytes FROM scores AS s LEFT JOIN replays AS r ON r.id = s.id"
    " WHERE s.id = ?1";

// The shown columns, in the order the store reads them.
#define GLIDEX_ROW_COLUMNS "id, name, score, users, city, country, created_at, verified"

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
// or the same score stored earlier), from the bucket counts of steps 2 and
// 4: per level, the buckets right of the score's own inside its parent.
// ?1 playground, ?2 score, ?3 id, ?4 local day.
#define GLIDEX_ABOVE(DAY)                                                                          \
    "SELECT coalesce(SUM(c.n), 0) FROM rank_levels AS l CROSS JOIN rank_counts AS c"               \
    " ON c.playground = ?1 AND c.local_day = " DAY " AND c.level = l.level"                        \
    " AND c.bucket BETWEEN (?2 >> l.shift) + 1 AND ((?2 >> l.shift) | 255)"
inline constexpr const char* kRankOverall =
    "SELECT 1 + (" GLIDEX_ABOVE("0") ") + (SELECT ties_before FROM scores WHERE id = ?3)";
inline constexpr const char* kRankToday =
    "SELECT 1 + (" GLIDEX_ABOVE("?4") ") + (SELECT ties_before_today FROM scores WHERE id = ?3)";
#undef GLIDEX_ABOVE

}  // namespace ScoreSql
