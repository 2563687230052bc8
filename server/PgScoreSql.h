// The SQL of the score database on PostgreSQL: the same table, indexes and
// rank counts as ScoreSql.h, in PostgreSQL's dialect, and the statements the
// server prepares on each connection.
#pragma once

#include <array>

namespace PgScoreSql {

// Serialises the schema steps of processes starting at once on one database.
inline constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(1735289188)";
inline constexpr const char* kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)";
inline constexpr const char* kReadVersion = "SELECT coalesce(max(version), 0) FROM schema_version";
// The class of the advisory locks with which step 6 takes a stripe (the
// second key is the stripe); the step spells it out.
inline constexpr int kStripeLockClass = 1735289189;

// Step i brings schema_version from i to i + 1, each in its own
// transaction. Add new steps at the end; never change a released one.
//
// Step 2 keeps the counts of ScoreSql.h's step 2 (read that comment first).
// Several server processes insert at once here, so the counting is done so
// that concurrent inserts cannot miscount: a BEFORE INSERT trigger first
// adds the entry to its buckets with INSERT ... ON CONFLICT DO UPDATE, which
// locks each bucket row until the transaction ends and always increments
// the newest committed count, and takes the level 0 counts it returns as
// the entry's ties_before. Only then does it draw the entry's id. An entry
// of the same playground and score inserted meanwhile waits for that lock,
// so it both counts this entry and draws a larger id: ties_before is exactly
// the number of equal entries with a smaller id. The rows are locked in one
// order (level, then day 0 before the entry's day), so inserts never
// deadlock each other.
//
// Step 3: entries proven by a replay, as in ScoreSql.h's step 3; a replay
// goes with its entry when the entry is deleted.
//
// Step 4: the four levels of 8 bits of ScoreSql.h's step 4, and striped
// counts. A wide bucket (levels 2 and 3, 65,536 scores and more) holds
// nearly every entry of its playground, so its one count row, locked by
// each insert until its commit, made the inserts of a playground wait for
// one another, however many processes served them. Such a bucket's count
// is now spread over rank_levels.stripes rows (rank_counts.stripe), each
// connection adding to the one its backend's process id picks, and the
// rows are summed when read; a removal subtracts from its own stripe, so a
// stripe may go below zero while the sum stays exact. Level 0 keeps one
// row per score: its lock is what makes ties_before exact, and it is
// shared only by entries of the same score. Locks are still taken level by
// level, day 0 first, so inserts never deadlock.
//
// Step 5: the server's entries in batches. scores_add stores several
// entries in one statement, so in one transaction with one commit (one
// flush of the log) for them all. Its rows pass the trigger (the trigger is
// skipped while glidex.counted is 'on' in the transaction, which
// scores_add sets and clears around its insert): it counts the whole batch
// in one pass first, each count row changed once by the sum of its
// entries, and in one order, level, day, playground, bucket, stripe, which
// is the trigger's order for a single entry, so that batches and the
// trigger's inserts never deadlock one another. Then it draws the ids,
// in the batch's order, and gives every entry the ties before it: the
// level 0 count before the batch, plus the entries of the same score ahead
// of it in the batch. A failing entry fails the whole call and changes
// nothing.
//
// Step 6: stripes taken per transaction, not per connection. Step 4 chose
// a connection's stripe by its backend's process id, so two of the four
// writer connections of two processes shared a stripe about a third of the
// time, and their batches queued on the same count rows. Now a transaction
// that counts entries first takes a stripe no other transaction holds
// (scores_stripe: an advisory lock per stripe, tried without waiting, held
// until the transaction ends), starting from its process id's stripe so
// that a lone connection keeps writing the same rows. The lock is taken
// before any count row, so the order of the row locks, and with it the
// freedom from deadlocks, is that of step 5. When every stripe is held the
// transaction takes its process id's stripe without a lock and may queue,
// as before. The stripe decides only where a count is added: the rows of
// a bucket are summed when read, so ranks stay exact.
//
// Step 7: what a replay proved, as in ScoreSql.h's step 5.
inline constexpr std::array<const char*, 7> kSchemaSteps = {
    R"sql(
CREATE TABLE scores (
    id          bigserial PRIMARY KEY,
    created_at  bigint NOT NULL,
    local_day   integer NOT NULL,
    playground  integer NOT NULL CHECK (playground BETWEEN 0 AND 2),
    users       integer NOT NULL CHECK (users BETWEEN 1 AND 4),
    score       bigint NOT NULL CHECK (score BETWEEN 0 AND 2147483647),
    name        text NOT NULL,
    real_name   text NOT NULL,
    email       text NOT NULL,
    birth_date  text NOT NULL,
    country     text NOT NULL,
    city        text NOT NULL
);
CREATE INDEX scores_overall ON scores (playground, score DESC, id);
CREATE INDEX scores_daily ON scores (playground, local_day, score DESC, id);
)sql",
    R"sql(
CREATE TABLE rank_levels (level integer PRIMARY KEY, shift integer NOT NULL);
INSERT INTO rank_levels VALUES (0, 0), (1, 4), (2, 8), (3, 12), (4, 16), (5, 20), (6, 24), (7, 28);
ANALYZE rank_levels;
CREATE TABLE rank_counts (
    playground  integer NOT NULL,
    local_day   integer NOT NULL,
    level       integer NOT NULL,
    bucket      bigint NOT NULL,
    n           bigint NOT NULL,
    PRIMARY KEY (playground, local_day, level, bucket)
);
ALTER TABLE scores ADD COLUMN ties_before bigint NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN ties_before_today bigint NOT NULL DEFAULT 0;
ALTER TABLE scores ALTER COLUMN id DROP DEFAULT;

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

CREATE FUNCTION scores_count() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    lvl record;
    overall bigint;
    today bigint;
BEGIN
    FOR lvl IN SELECT level, shift FROM rank_levels ORDER BY level LOOP
        INSERT INTO rank_counts AS c VALUES (NEW.playground, 0, lvl.level, NEW.score >> lvl.shift, 1)
            ON CONFLICT (playground, local_day, level, bucket) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO overall;
        INSERT INTO rank_counts AS c VALUES (NEW.playground, NEW.local_day, lvl.level, NEW.score >> lvl.shift, 1)
            ON CONFLICT (playground, local_day, level, bucket) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO today;
        IF lvl.level = 0 THEN
            NEW.ties_before := overall - 1;
            NEW.ties_before_today := today - 1;
        END IF;
    END LOOP;
    NEW.id := nextval('scores_id_seq');
    RETURN NEW;
END
$$;
CREATE TRIGGER scores_counted BEFORE INSERT ON scores FOR EACH ROW EXECUTE FUNCTION scores_count();

CREATE FUNCTION scores_uncount() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE rank_counts AS c SET n = c.n - 1 FROM rank_levels AS l
    WHERE c.playground = OLD.playground AND c.local_day IN (0, OLD.local_day) AND c.level = l.level
      AND c.bucket = OLD.score >> l.shift;
    UPDATE scores SET ties_before = ties_before - 1
    WHERE playground = OLD.playground AND score = OLD.score AND id > OLD.id;
    UPDATE scores SET ties_before_today = ties_before_today - 1
    WHERE playground = OLD.playground AND local_day = OLD.local_day AND score = OLD.score AND id > OLD.id;
    RETURN OLD;
END
$$;
CREATE TRIGGER scores_uncounted AFTER DELETE ON scores FOR EACH ROW EXECUTE FUNCTION scores_uncount();

CREATE FUNCTION scores_fixed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'a stored score, playground or day never changes; delete the entry instead';
END
$$;
CREATE TRIGGER scores_fixed BEFORE UPDATE OF playground, local_day, score ON scores FOR EACH ROW
    WHEN (OLD.playground <> NEW.playground OR OLD.local_day <> NEW.local_day OR OLD.score <> NEW.score)
    EXECUTE FUNCTION scores_fixed();
)sql",
    R"sql(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS token text NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN IF NOT EXISTS verified boolean NOT NULL DEFAULT false;
CREATE TABLE IF NOT EXISTS replays (
    id      bigint PRIMARY KEY REFERENCES scores (id) ON DELETE CASCADE,
    bytes   bytea NOT NULL
);
)sql",
    R"sql(
ALTER TABLE rank_levels ADD COLUMN stripes integer NOT NULL DEFAULT 1 CHECK (stripes >= 1);
DELETE FROM rank_levels;
INSERT INTO rank_levels VALUES (0, 0, 1), (1, 8, 1), (2, 16, 16), (3, 24, 16);
ANALYZE rank_levels;
DELETE FROM rank_counts;
ALTER TABLE rank_counts ADD COLUMN stripe integer NOT NULL DEFAULT 0;
ALTER TABLE rank_counts DROP CONSTRAINT rank_counts_pkey;
ALTER TABLE rank_counts ADD PRIMARY KEY (playground, local_day, level, bucket, stripe);
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, 0, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, level, score >> shift;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, local_day, level, score >> shift, COUNT(*) FROM scores, rank_levels
    GROUP BY playground, local_day, level, score >> shift;
ANALYZE rank_counts;

CREATE OR REPLACE FUNCTION scores_count() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    lvl record;
    overall bigint;
    today bigint;
BEGIN
    FOR lvl IN SELECT level, shift, pg_backend_pid() % stripes AS stripe FROM rank_levels
               ORDER BY level LOOP
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            VALUES (NEW.playground, 0, lvl.level, NEW.score >> lvl.shift, lvl.stripe, 1)
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO overall;
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            VALUES (NEW.playground, NEW.local_day, lvl.level, NEW.score >> lvl.shift, lvl.stripe, 1)
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO today;
        IF lvl.level = 0 THEN
            NEW.ties_before := overall - 1;
            NEW.ties_before_today := today - 1;
        END IF;
    END LOOP;
    NEW.id := nextval('scores_id_seq');
    RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION scores_uncount() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
        SELECT OLD.playground, d.day, l.level, OLD.score >> l.shift, pg_backend_pid() % l.stripes, -1
        FROM rank_levels AS l CROSS JOIN (VALUES (0), (OLD.local_day)) AS d (day)
        ORDER BY l.level, d.day
        ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n - 1;
    UPDATE scores SET ties_before = ties_before - 1
    WHERE playground = OLD.playground AND score = OLD.score AND id > OLD.id;
    UPDATE scores SET ties_before_today = ties_before_today - 1
    WHERE playground = OLD.playground AND local_day = OLD.local_day AND score = OLD.score AND id > OLD.id;
    RETURN OLD;
END
$$;
)sql",
    R"sql(
DROP TRIGGER scores_counted ON scores;
CREATE TRIGGER scores_counted BEFORE INSERT ON scores FOR EACH ROW
    WHEN (current_setting('glidex.counted', true) IS DISTINCT FROM 'on')
    EXECUTE FUNCTION scores_count();

CREATE FUNCTION scores_add(p_created_at bigint[], p_local_day integer[], p_playground integer[],
                           p_users integer[], p_score bigint[], p_name text[], p_real_name text[],
                           p_email text[], p_birth_date text[], p_country text[], p_city text[],
                           p_token text[])
RETURNS bigint[] LANGUAGE plpgsql AS $$
DECLARE
    ties bigint[];
    ties_today bigint[];
    ids bigint[];
BEGIN
    WITH e AS (
        SELECT * FROM unnest(p_playground, p_local_day, p_score)
            WITH ORDINALITY AS e (playground, local_day, score, ord)
    ), added AS (
        SELECT e.playground, d.day, l.level, e.score >> l.shift AS bucket,
               pg_backend_pid() % l.stripes AS stripe, COUNT(*) AS k
        FROM e CROSS JOIN rank_levels AS l CROSS JOIN LATERAL (VALUES (0), (e.local_day)) AS d (day)
        GROUP BY 1, 2, 3, 4, 5
    ), counted AS (
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            SELECT a.playground, a.day, a.level, a.bucket, a.stripe, a.k FROM added AS a
            ORDER BY a.level, a.day, a.playground, a.bucket, a.stripe
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + EXCLUDED.n
            RETURNING c.playground, c.local_day, c.level, c.bucket, c.n
    ), exact AS (
        SELECT c.playground, c.local_day, c.bucket AS score, c.n - a.k AS before
        FROM counted AS c JOIN added AS a ON a.playground = c.playground AND a.day = c.local_day
                                         AND a.level = c.level AND a.bucket = c.bucket
        WHERE c.level = 0
    ), placed AS (
        SELECT e.ord,
               o.before + ROW_NUMBER() OVER (PARTITION BY e.playground, e.score ORDER BY e.ord) - 1
                   AS overall,
               t.before + ROW_NUMBER() OVER (PARTITION BY e.playground, e.local_day, e.score
                                             ORDER BY e.ord) - 1 AS today
        FROM e
        JOIN exact AS o ON o.playground = e.playground AND o.local_day = 0 AND o.score = e.score
        JOIN exact AS t ON t.playground = e.playground AND t.local_day = e.local_day
                       AND t.score = e.score
    )
    SELECT array_agg(p.overall ORDER BY p.ord), array_agg(p.today ORDER BY p.ord)
        INTO ties, ties_today FROM placed AS p;

    PERFORM set_config('glidex.counted', 'on', true);
    WITH stored AS (
        INSERT INTO scores (id, created_at, local_day, playground, users, score, name, real_name,
                            email, birth_date, country, city, token, ties_before, ties_before_today)
            SELECT nextval('scores_id_seq'), r.*
            FROM unnest(p_created_at, p_local_day, p_playground, p_users, p_score, p_name,
                        p_real_name, p_email, p_birth_date, p_country, p_city, p_token, ties,
                        ties_today) AS r
            RETURNING id
    )
    SELECT array_agg(s.id ORDER BY s.id) INTO ids FROM stored AS s;
    PERFORM set_config('glidex.counted', '', true);
    RETURN ids;
END
$$;

)sql",
    R"sql(
CREATE FUNCTION scores_stripe() RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    n integer;
    own integer;
BEGIN
    SELECT max(stripes) INTO n FROM rank_levels;
    own := pg_backend_pid() % n;
    FOR i IN 0 .. n - 1 LOOP
        IF pg_try_advisory_xact_lock(1735289189, (own + i) % n) THEN
            RETURN (own + i) % n;
        END IF;
    END LOOP;
    RETURN own;
END
$$;

CREATE OR REPLACE FUNCTION scores_count() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    taken integer := scores_stripe();
    lvl record;
    overall bigint;
    today bigint;
BEGIN
    FOR lvl IN SELECT level, shift, taken % stripes AS stripe FROM rank_levels ORDER BY level LOOP
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            VALUES (NEW.playground, 0, lvl.level, NEW.score >> lvl.shift, lvl.stripe, 1)
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO overall;
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            VALUES (NEW.playground, NEW.local_day, lvl.level, NEW.score >> lvl.shift, lvl.stripe, 1)
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + 1
            RETURNING c.n INTO today;
        IF lvl.level = 0 THEN
            NEW.ties_before := overall - 1;
            NEW.ties_before_today := today - 1;
        END IF;
    END LOOP;
    NEW.id := nextval('scores_id_seq');
    RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION scores_add(p_created_at bigint[], p_local_day integer[], p_playground integer[],
                           p_users integer[], p_score bigint[], p_name text[], p_real_name text[],
                           p_email text[], p_birth_date text[], p_country text[], p_city text[],
                           p_token text[])
RETURNS bigint[] LANGUAGE plpgsql AS $$
DECLARE
    taken integer := scores_stripe();
    ties bigint[];
    ties_today bigint[];
    ids bigint[];
BEGIN
    WITH e AS (
        SELECT * FROM unnest(p_playground, p_local_day, p_score)
            WITH ORDINALITY AS e (playground, local_day, score, ord)
    ), added AS (
        SELECT e.playground, d.day, l.level, e.score >> l.shift AS bucket,
               taken % l.stripes AS stripe, COUNT(*) AS k
        FROM e CROSS JOIN rank_levels AS l CROSS JOIN LATERAL (VALUES (0), (e.local_day)) AS d (day)
        GROUP BY 1, 2, 3, 4, 5
    ), counted AS (
        INSERT INTO rank_counts AS c (playground, local_day, level, bucket, stripe, n)
            SELECT a.playground, a.day, a.level, a.bucket, a.stripe, a.k FROM added AS a
            ORDER BY a.level, a.day, a.playground, a.bucket, a.stripe
            ON CONFLICT (playground, local_day, level, bucket, stripe) DO UPDATE SET n = c.n + EXCLUDED.n
            RETURNING c.playground, c.local_day, c.level, c.bucket, c.n
    ), exact AS (
        SELECT c.playground, c.local_day, c.bucket AS score, c.n - a.k AS before
        FROM counted AS c JOIN added AS a ON a.playground = c.playground AND a.day = c.local_day
                                         AND a.level = c.level AND a.bucket = c.bucket
        WHERE c.level = 0
    ), placed AS (
        SELECT e.ord,
               o.before + ROW_NUMBER() OVER (PARTITION BY e.playground, e.score ORDER BY e.ord) - 1
                   AS overall,
               t.before + ROW_NUMBER() OVER (PARTITION BY e.playground, e.local_day, e.score
                                             ORDER BY e.ord) - 1 AS today
        FROM e
        JOIN exact AS o ON o.playground = e.playground AND o.local_day = 0 AND o.score = e.score
        JOIN exact AS t ON t.playground = e.playground AND t.local_day = e.local_day
                       AND t.score = e.score
    )
    SELECT array_agg(p.overall ORDER BY p.ord), array_agg(p.today ORDER BY p.ord)
        INTO ties, ties_today FROM placed AS p;

    PERFORM set_config('glidex.counted', 'on', true);
    WITH stored AS (
        INSERT INTO scores (id, created_at, local_day, playground, users, score, name, real_name,
                            email, birth_date, country, city, token, ties_before, ties_before_today)
            SELECT nextval('scores_id_seq'), r.*
            FROM unnest(p_created_at, p_local_day, p_playground, p_users, p_score, p_name,
                        p_real_name, p_email, p_birth_date, p_country, p_city, p_token, ties,
                        ties_today) AS r
            RETURNING id
    )
    SELECT array_agg(s.id ORDER BY s.id) INTO ids FROM stored AS s;
    PERFORM set_config('glidex.counted', '', true);
    RETURN ids;
END
$$;
)sql",
    R"sql(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS game_hash text;
ALTER TABLE scores ADD COLUMN IF NOT EXISTS speed integer;
CREATE UNIQUE INDEX IF NOT EXISTS scores_game_hash ON scores (game_hash) WHERE game_hash IS NOT NULL;
)sql",
};
// $1 created_at, $2 local day, $3 playground, $4 users, $5 score, $6 name,
// $7 real name, $8 e-mail, $9 birth date, $10 country, $11 city, $12 token.
inline constexpr const char* kInsert =
    "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email,"
    " birth_date, country, city, token) VALUES ($1::bigint, $2::integer, $3::integer, $4::integer, "
    "$5::bigint,"
    " $6::text, $7::text, $8::text, $9::text, $10::text, $11::text, $12::text) RETURNING id";

// $1 .. $12 the columns of kInsert, each an array with one element per
// entry; returns the ids in the arrays' order.
inline constexpr const char* kAddBatch =
    "SELECT scores_add($1::bigint[], $2::integer[], $3::integer[], $4::integer[], $5::bigint[],"
    " $6::text[], $7::text[], $8::text[], $9::text[], $10::text[], $11::text[], $12::text[])";

// $1 id.
inline constexpr const char* kFindEntry =
    "SELECT id, playground, users, score, token, verified::integer, name, created_at FROM scores"
    " WHERE id = $1::bigint";
// $1 id, $2 the replay as hex digits, $3 the game's hash, $4 its speed. One
// statement: the replay is kept exactly when this marks the entry, which it
// does unless the entry is verified or the game proved another entry; the
// row it returns counts the replays kept and the entries of that game. (Two
// processes marking entries with one game at once: the unique index fails
// the second.)
inline constexpr const char* kMarkVerified =
    "WITH used AS (SELECT id FROM scores WHERE game_hash = $3::text),"
    " marked AS (UPDATE scores SET verified = true, game_hash = $3::text, speed = $4::integer"
    " WHERE id = $1::bigint AND NOT verified AND NOT EXISTS (SELECT 1 FROM used) RETURNING id),"
    " kept AS (INSERT INTO replays (id, bytes) SELECT id, decode($2::text, 'hex') FROM marked"
    " RETURNING id)"
    " SELECT (SELECT count(*) FROM kept), (SELECT count(*) FROM used)";
// $1 playground, $2 how many replays stay: drops the rest, the worst first.
inline constexpr const char* kDropReplays =
    "DELETE FROM replays WHERE id IN (SELECT r.id FROM replays AS r JOIN scores AS s"
    " ON s.id = r.id WHERE s.playground = $1::integer ORDER BY s.score DESC, s.id ASC"
    " OFFSET $2::integer)";
// $1 id: whether the entry is verified, and its replay (NULL when dropped).
inline constexpr const char* kLoadReplay =
    "SELECT s.verified::integer, encode(r.bytes, 'hex') FROM scores AS s LEFT JOIN replays AS r"
    " ON r.id = s.id WHERE s.id = $1::bigint";

#define GLIDEX_ROW_COLUMNS "id, name, score, users, city, country, created_at, verified::integer"

// $1 playground, $2 number of rows, $3 local day.
inline constexpr const char* kTopOverall =
    "SELECT " GLIDEX_ROW_COLUMNS " FROM scores WHERE playground = $1::integer"
    " ORDER BY score DESC, id ASC LIMIT $2::integer";
inline constexpr const char* kTopToday =
    "SELECT " GLIDEX_ROW_COLUMNS
    " FROM scores WHERE playground = $1::integer AND local_day = $3::integer"
    " ORDER BY score DESC, id ASC LIMIT $2::integer";

// $1 playground, $2 score, $3 name, $4 e-mail, $5 local day.
inline constexpr const char* kFindOverall =
    "SELECT " GLIDEX_ROW_COLUMNS
    " FROM scores WHERE playground = $1::integer AND score = $2::bigint"
    " AND name = $3::text AND email = $4::text ORDER BY id DESC LIMIT 1";
inline constexpr const char* kFindToday =
    "SELECT " GLIDEX_ROW_COLUMNS
    " FROM scores WHERE playground = $1::integer AND local_day = $5::integer"
    " AND score = $2::bigint AND name = $3::text AND email = $4::text ORDER BY id DESC LIMIT 1";

#undef GLIDEX_ROW_COLUMNS

// $1 playground, $2 score, $3 id, $4 local day. Each level's range is read
// by its own index scan (the lateral subquery), whatever plan a prepared
// statement's generic plan would otherwise pick.
#define GLIDEX_ABOVE(DAY)                                                                          \
    "SELECT coalesce(SUM(above.n), 0) FROM rank_levels AS l CROSS JOIN LATERAL"                    \
    " (SELECT SUM(c.n) AS n FROM rank_counts AS c WHERE c.playground = $1::integer"                \
    " AND c.local_day = " DAY " AND c.level = l.level"                                             \
    " AND c.bucket BETWEEN ($2::bigint >> l.shift) + 1 AND (($2::bigint >> l.shift) | 255)) AS "   \
    "above"
inline constexpr const char* kRankOverall = "SELECT (1 + (" GLIDEX_ABOVE(
    "0") ") + (SELECT ties_before FROM scores WHERE id = $3::bigint))::bigint";
inline constexpr const char* kRankToday = "SELECT (1 + (" GLIDEX_ABOVE(
    "$4::integer") ") + (SELECT ties_before_today FROM scores WHERE id = $3::bigint))::bigint";
#undef GLIDEX_ABOVE

}  // namespace PgScoreSql
