#!/usr/bin/env bash
# Throughput of glidex-topscore on loopback, measured with wrk, on SQLite and
# on PostgreSQL in one run:
#  1. submissions per second (varied queries, each reply checked for the
#     marker): SQLite, PostgreSQL with one server process, and PostgreSQL
#     with two processes on the same database (two wrk at once, half the
#     connections each; the rates are added, the worse p99 is shown);
#     on SQLite also with table pages read beside the submissions, and the
#     size of SQLite's write-ahead log, at the end and the most seen;
#  2. table pages per second with 100,000 stored entries, and beside them
#     the same tables' best entries as JSON (/glidex/api/scores);
#  3. one table of 100,000 entries: its plain page against the page that
#     highlights the last entry (rank 100,000);
#  4. verified entries: what checking a replay costs (verify_bench: per
#     tick, and for a game of ten minutes at the default speed), and
#     submissions per second with verification on (each entry's submission,
#     under its game's name and score, followed by the upload of its own
#     game's replay: distinct games of up to ten minutes that start now)
#     against off (the same submissions alone), on both backends; answers
#     other than a stored entry or "verified" are counted by status.
# Prints requests/s and latency percentiles, then the figures side by side,
# then the goals beside what this run measured; the script fails when one
# is missed:
#  - SQLite: submissions at no less than 0.4 of the plain page's rate (3.),
#    with p99 at most 10 ms; the deep highlighted page at no less than a
#    third of the plain page's rate; the write-ahead log never past twice
#    the server's limit of 64 MiB (128 MB), with or without readers.
#  - PostgreSQL: submissions with two processes at no less than 1.7 times
#    one process's rate and 5,000/s; table pages with p99 at most 10 ms.
#  - the deep rank right on both.
#  - with verification on, every upload answered "verified" on both.
# Also shown: 5,000 submissions/s and 10,000 table pages/s on SQLite. On
# PostgreSQL the plain page comes from the server's memory as on SQLite,
# while a highlight costs two round trips to the database, so its ratio is
# shown without a goal.
#
# Usage: bench/topscore-load.sh [--db URI]
#   --db URI  the PostgreSQL database to use (a libpq URI; the PG*
#             variables fill the rest). It must hold no entries: the script
#             fills and empties its score table. Without --db the script
#             runs itself inside a throwaway cluster (pg_virtualenv) with
#             fsync on, as a real server has it.
# Options through the environment: DURATION (seconds, default 10),
# CONNECTIONS (default 32), WRK_THREADS (default 1), SERVER_THREADS (default
# 2, for SQLite), PG_SERVER_THREADS (default 2 as well: submissions wait
# for the database on the store's own threads, only a highlighted table
# page waits on an HTTP thread), TOPSCORE_BIN (default build/glidex-topscore),
# VERIFY_BENCH (default build/bench/verify_bench), STEPS (the steps to run,
# default "1 2 3 4"; the goals of steps left out are not checked).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

DB_URI=
args=("$@")
while (($#)); do
    case $1 in
        --db) DB_URI=${2:?--db needs a postgresql:// address}; shift 2 ;;
        --db=*) DB_URI=${1#--db=}; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
done
if [[ -z $DB_URI ]]; then
    if [[ -z ${GLIDEX_BENCH_CLUSTER:-} ]]; then
        command -v pg_virtualenv >/dev/null || { echo "pg_virtualenv is missing: give --db" >&2; exit 1; }
        GLIDEX_BENCH_CLUSTER=1 exec pg_virtualenv -o fsync=on "$0" "${args[@]}"
    fi
    DB_URI="postgresql://127.0.0.1:$PGPORT/postgres"
fi

source "$here/topscore-common.sh" wrk sqlite3 curl psql

DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-32}
WRK_THREADS=${WRK_THREADS:-1}
SERVER_THREADS=${SERVER_THREADS:-2}
PG_SERVER_THREADS=${PG_SERVER_THREADS:-2}
STEPS=${STEPS:-1 2 3 4}
want() { [[ " $STEPS " == *" $1 "* ]]; }

pg() { psql -X -q -v ON_ERROR_STOP=1 -At "$DB_URI" "$@"; }

echo "glidex-topscore load test: ${DURATION}s per run, $CONNECTIONS connections, $(nproc) cores, steps $STEPS"

# run_wrk NAME URL [wrk options]: wrk's output in $WORK_DIR/NAME.txt.
run_wrk() {
    local name=$1 url=$2
    shift 2
    wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency "$@" "$url" >"$WORK_DIR/$name.txt"
}
rate() { awk '/Requests\/sec/ {printf "%.0f", $2}' "$WORK_DIR/$1.txt"; }
p99() { awk '/^ +99%/ {print $2}' "$WORK_DIR/$1.txt"; }
# p99_ms NAME...: the worst p99 of the runs in milliseconds (wrk writes us,
# ms or s).
p99_ms() {
    local name
    for name in "$@"; do p99 "$name"; done | awk '
        { v = $1 + 0; if ($1 ~ /us$/) v /= 1000; else if ($1 ~ /[0-9]s$/) v *= 1000
          if (v > worst) worst = v }
        END { printf "%.1f", worst }'
}
highlighted_rank() {
    curl -s "$1" | sed -n 's/.*<tr class="me"><td class="n">\([0-9]*\)\..*/\1/p'
}
# deep_check BACKEND PLAIN_FILE DEEP_FILE RANK [GOAL]: prints the ratio; fails
# the script when the rank is not 100,000 or the ratio under GOAL.
failed=
deep_check() {
    local ratio goal=${5:-0}
    ratio=$(awk -v d="$(rate "$3")" -v p="$(rate "$2")" 'BEGIN { printf "%.2f", d / p }')
    echo "$1: deep highlighted page at $ratio of the plain page's rate${5:+ (goal: at least $goal)}"
    if [[ $4 != 100000 ]] || ! awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r >= g) }'; then
        echo "$1: deep rank check FAILED (rank ${4:-?})"
        failed=1
    fi
}

##### SQLite

# watch_log DB NAME: samples the size of DB's write-ahead log every 0.1 s
# while the server runs; end_log DB NAME, called before the server stops
# (its last connection removes the log), notes the size at the end.
# log_figures NAME prints both.
watch_log() {
    (while kill -0 "$SERVER_PID" 2>/dev/null; do
         stat -c %s "$1-wal" 2>/dev/null || echo 0
         sleep 0.1
     done) >"$WORK_DIR/$2.log-sizes" &
    LOG_WATCH_PID=$!
}
end_log() { stat -c %s "$1-wal" 2>/dev/null >"$WORK_DIR/$2.log-end" || echo 0 >"$WORK_DIR/$2.log-end"; }
log_largest_mb() { sort -n "$WORK_DIR/$1.log-sizes" "$WORK_DIR/$1.log-end" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }'; }
log_figures() {
    awk -v largest="$(log_largest_mb "$1")" '{ printf "log %.1f MB at the end, %s MB at most", $1 / 1048576, largest }' \
        "$WORK_DIR/$1.log-end"
}

if want 1; then
# 1. Submissions into an empty database, alone, then with table pages read
# beside them (4 more connections), whose read transactions hold the log.
start_server "$WORK_DIR/submit.db" --threads "$SERVER_THREADS"
watch_log "$WORK_DIR/submit.db" sqlite-submit
run_wrk sqlite-submit "http://127.0.0.1:$PORT" -s "$here/topscore-submit.lua"
end_log "$WORK_DIR/submit.db" sqlite-submit
stop_server
wait "$LOG_WATCH_PID"
stored=$(sqlite3 "$WORK_DIR/submit.db" "SELECT COUNT(*) FROM scores")
echo "SQLite submissions: $(wrk_figures "$WORK_DIR/sqlite-submit.txt")"
echo "SQLite submissions: $(grep 'without the marker' "$WORK_DIR/sqlite-submit.txt"), $stored entries stored;" \
     "$(log_figures sqlite-submit)"

start_server "$WORK_DIR/submit-read.db" --threads "$SERVER_THREADS"
watch_log "$WORK_DIR/submit-read.db" sqlite-submit-read
wrk -t1 -c4 -d"${DURATION}s" --latency -s "$here/topscore-tables.lua" "http://127.0.0.1:$PORT" \
    >"$WORK_DIR/sqlite-submit-read-tables.txt" &
wrk_tables=$!
run_wrk sqlite-submit-read "http://127.0.0.1:$PORT" -s "$here/topscore-submit.lua"
wait "$wrk_tables"
end_log "$WORK_DIR/submit-read.db" sqlite-submit-read
stop_server
wait "$LOG_WATCH_PID"
echo "SQLite submissions with table pages beside: $(wrk_figures "$WORK_DIR/sqlite-submit-read.txt");" \
     "$(grep 'without the marker' "$WORK_DIR/sqlite-submit-read.txt"); $(log_figures sqlite-submit-read)"
echo "SQLite table pages beside them: $(wrk_figures "$WORK_DIR/sqlite-submit-read-tables.txt")"
fi

if want 2; then
# 2. Table pages with 100,000 entries.
start_server "$WORK_DIR/tables.db" --threads "$SERVER_THREADS"
fill_entries "$WORK_DIR/tables.db" 100000
export HIGHLIGHT_SCORE
HIGHLIGHT_SCORE=$(sqlite3 "$WORK_DIR/tables.db" "SELECT score FROM scores WHERE name = 'hrac300'")
highlighted=$(highlighted_rank "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=0&today=1&name=hrac300&score=$HIGHLIGHT_SCORE&email=hrac300%40example.cz")
size=$(curl -s "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0" | wc -c)
run_wrk sqlite-tables "http://127.0.0.1:$PORT" -s "$here/topscore-tables.lua"
echo "SQLite table pages (100,000 entries, $size bytes per page; every 7th highlights an entry of rank ${highlighted:-?}):" \
     "$(wrk_figures "$WORK_DIR/sqlite-tables.txt")"
json_size=$(curl -s "http://127.0.0.1:$PORT/glidex/api/scores?playground=1&today=0&limit=100" | wc -c)
run_wrk sqlite-scores "http://127.0.0.1:$PORT" -s "$here/topscore-scores.lua"
echo "SQLite scores as JSON (100,000 entries, $json_size bytes for 100 entries; limits 10, 100, 5):" \
     "$(wrk_figures "$WORK_DIR/sqlite-scores.txt")"
stop_server
fi

if want 3; then
# 3. Rank 100,000 of 100,000: the plain page against the deepest highlight.
start_server "$WORK_DIR/deep.db" --threads "$SERVER_THREADS"
sqlite3 "$WORK_DIR/deep.db" <<SQL
.timeout 5000
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email, birth_date, country, city)
SELECT strftime('%s','now'), CAST(strftime('%Y%m%d','now','localtime') AS INTEGER), 1, 1, 1 + abs(random()) % 100000,
       'hrac' || i, '', 'hrac' || i || '@example.cz', '', 'Česko', 'Brno'
FROM n;
INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email, birth_date, country, city)
VALUES (strftime('%s','now'), CAST(strftime('%Y%m%d','now','localtime') AS INTEGER), 1, 1, 0,
        'posledni', '', 'posledni@example.cz', '', 'Česko', 'Brno');
SQL
plain="http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0"
deep="$plain&name=posledni&score=0&email=posledni%40example.cz"
rank=$(highlighted_rank "$deep")
run_wrk sqlite-plain "$plain"
run_wrk sqlite-deep "$deep"
echo "SQLite plain page of 100,000 entries: $(wrk_figures "$WORK_DIR/sqlite-plain.txt")"
echo "SQLite page highlighting rank ${rank:-?} of 100,000: $(wrk_figures "$WORK_DIR/sqlite-deep.txt")"
deep_check SQLite sqlite-plain sqlite-deep "$rank" 0.33
stop_server
fi

##### PostgreSQL

if [[ $(pg -c "SELECT to_regclass('scores') IS NOT NULL") == t && $(pg -c "SELECT EXISTS (SELECT 1 FROM scores)") == t ]]; then
    echo "the database at --db holds entries; give an empty one" >&2
    exit 1
fi
# (The server makes the tables at its first start.)
pg_empty() {
    if [[ $(pg -c "SELECT to_regclass('scores') IS NOT NULL") == t ]]; then
        pg -c "TRUNCATE scores, rank_counts, replays"
    fi
}

# pg_fill COUNT PLAYGROUND_EXPR SCORE_EXPR DAYS: COUNT entries straight into
# the database. The counting trigger is switched off for the bulk insert and
# the counts are made afterwards in one pass (one statement of 100,000 rows
# through the trigger would update the same count rows 100,000 times in one
# transaction).
pg_fill() {
    pg <<SQL
BEGIN;
ALTER TABLE scores DISABLE TRIGGER scores_counted;
INSERT INTO scores (id, created_at, local_day, playground, users, score, name, real_name, email, birth_date, country, city)
SELECT nextval('scores_id_seq'), t, to_char(to_timestamp(t), 'YYYYMMDD')::integer, $2, 1 + i % 4, $3,
       'hrac' || i, 'Jan Novák', 'hrac' || i || '@example.cz', '1. 2. 1990', 'Česko', 'Brno'
FROM (SELECT i, extract(epoch FROM now())::bigint - CASE WHEN $4 = 0 OR i % 5 = 0 THEN 0 ELSE 86400 * (1 + i % $4) END AS t
      FROM generate_series(1, $1) AS i) AS r
ORDER BY i;
ALTER TABLE scores ENABLE TRIGGER scores_counted;
DELETE FROM rank_counts;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, 0, level, score >> shift, COUNT(*) FROM scores, rank_levels GROUP BY 1, 3, 4;
INSERT INTO rank_counts (playground, local_day, level, bucket, n)
    SELECT playground, local_day, level, score >> shift, COUNT(*) FROM scores, rank_levels GROUP BY 1, 2, 3, 4;
UPDATE scores SET ties_before = t.overall, ties_before_today = t.today
FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY playground, score ORDER BY id) - 1 AS overall,
             ROW_NUMBER() OVER (PARTITION BY playground, local_day, score ORDER BY id) - 1 AS today
      FROM scores) AS t
WHERE scores.id = t.id;
COMMIT;
VACUUM ANALYZE scores;
VACUUM ANALYZE rank_counts;
SQL
}

if want 1; then
# 1. Submissions: one server process, then two on the same database.
start_server "$DB_URI" --threads "$PG_SERVER_THREADS"
pg_empty
run_wrk pg-submit1 "http://127.0.0.1:$PORT" -s "$here/topscore-submit.lua"
stop_server
stored=$(pg -c "SELECT COUNT(*) FROM scores")
echo "PostgreSQL submissions, 1 process: $(wrk_figures "$WORK_DIR/pg-submit1.txt")"
echo "PostgreSQL submissions, 1 process: $(grep 'without the marker' "$WORK_DIR/pg-submit1.txt"), $stored entries stored"

pg_empty
start_server "$DB_URI" --threads "$PG_SERVER_THREADS"
OTHER_SERVER_PIDS+=("$SERVER_PID")
first_port=$PORT
start_server "$DB_URI" --threads "$PG_SERVER_THREADS"
half=$((CONNECTIONS / 2))
wrk -t"$WRK_THREADS" -c"$half" -d"${DURATION}s" --latency -s "$here/topscore-submit.lua" \
    "http://127.0.0.1:$first_port" >"$WORK_DIR/pg-submit2a.txt" &
wrk_a=$!
wrk -t"$WRK_THREADS" -c"$half" -d"${DURATION}s" --latency -s "$here/topscore-submit.lua" \
    "http://127.0.0.1:$PORT" >"$WORK_DIR/pg-submit2b.txt"
wait "$wrk_a"
stop_server
SERVER_PID=${OTHER_SERVER_PIDS[-1]}
stop_server
OTHER_SERVER_PIDS=()
stored=$(pg -c "SELECT COUNT(*) FROM scores")
pg_submit2_rate=$(( $(rate pg-submit2a) + $(rate pg-submit2b) ))
pg_submit2_p99="$(p99 pg-submit2a) / $(p99 pg-submit2b)"
echo "PostgreSQL submissions, 2 processes: $pg_submit2_rate requests/s in all, p99 $pg_submit2_p99;" \
     "$(grep -h 'without the marker' "$WORK_DIR"/pg-submit2?.txt | tr '\n' ' ')$stored entries stored"
fi

if want 2; then
# 2. Table pages with 100,000 entries.
pg_empty
pg_fill 100000 "i % 3" "floor(random() * 100000)::bigint" 400
start_server "$DB_URI" --threads "$PG_SERVER_THREADS"
HIGHLIGHT_SCORE=$(pg -c "SELECT score FROM scores WHERE name = 'hrac300'")
highlighted=$(highlighted_rank "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=0&today=1&name=hrac300&score=$HIGHLIGHT_SCORE&email=hrac300%40example.cz")
run_wrk pg-tables "http://127.0.0.1:$PORT" -s "$here/topscore-tables.lua"
echo "PostgreSQL table pages (100,000 entries; every 7th highlights rank ${highlighted:-?}):" \
     "$(wrk_figures "$WORK_DIR/pg-tables.txt")"
run_wrk pg-scores "http://127.0.0.1:$PORT" -s "$here/topscore-scores.lua"
echo "PostgreSQL scores as JSON (100,000 entries; limits 10, 100, 5):" \
     "$(wrk_figures "$WORK_DIR/pg-scores.txt")"
stop_server
fi

if want 3; then
# 3. Rank 100,000 of 100,000.
pg_empty
pg_fill 99999 "1" "1 + floor(random() * 100000)::bigint" 0
pg -c "INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email, birth_date, country, city)
       VALUES (extract(epoch FROM now())::bigint, to_char(now(), 'YYYYMMDD')::integer, 1, 1, 0,
               'posledni', '', 'posledni@example.cz', '', 'Česko', 'Brno')"
start_server "$DB_URI" --threads "$PG_SERVER_THREADS"
plain="http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0"
deep="$plain&name=posledni&score=0&email=posledni%40example.cz"
rank=$(highlighted_rank "$deep")
run_wrk pg-plain "$plain"
run_wrk pg-deep "$deep"
echo "PostgreSQL plain page of 100,000 entries: $(wrk_figures "$WORK_DIR/pg-plain.txt")"
echo "PostgreSQL page highlighting rank ${rank:-?} of 100,000: $(wrk_figures "$WORK_DIR/pg-deep.txt")"
deep_check PostgreSQL pg-plain pg-deep "$rank"
stop_server
pg_empty
fi

##### Verified entries
##### Verified entries

if want 4; then
VERIFY_BENCH=${VERIFY_BENCH:-$(dirname "$TOPSCORE_BIN")/bench/verify_bench}
"$VERIFY_BENCH" --benchmark_min_time=1 --benchmark_counters_tabular=true 2>/dev/null >"$WORK_DIR/check.txt"
# Columns: name, time, unit, CPU, unit, iterations, bytes, per_tick, ticks.
awk '/^BM_CheckReplay/ {
        per = $8; sub(/s$/, "", per); scale = 1000000
        if (per ~ /u$/) scale = 1; else if (per ~ /n$/) scale = 0.001; else if (per ~ /m$/) scale = 1000
        sub(/[num]$/, "", per); us = per * scale
        printf "replay check: %s ticks (%s bytes) in %s %s, %.2f us per tick; a ten-minute game at the default speed (1,500 ticks of 400 ms): %.1f ms\n", $9, $7, $2, $3, us, us * 1500 / 1000
    }' "$WORK_DIR/check.txt" | tee "$WORK_DIR/check.line"
# Distinct games, one per entry (one game proves one entry): one writer per
# core, each for 3 times DURATION of CPU time. Writing a game (playing it,
# then making sure its shortest form plays the same) costs some 2.5 times
# checking it, so they make more games than the server can check in DURATION
# on the same cores; the wrk script counts the games it had to use again. They start now
# and end when the person crashes, within ten minutes of play. Both backends
# get the same games, each into an empty table.
mkdir "$WORK_DIR/games"
writers=()
for ((w = 1; w <= $(nproc); w++)); do
    "$VERIFY_BENCH" --write-games "$(awk -v d="$DURATION" 'BEGIN { print d * 3 }')" "$w" "$(nproc)" \
        "$WORK_DIR/games" >"$WORK_DIR/games.$w" &
    writers+=($!)
done
for pid in "${writers[@]}"; do wait "$pid"; done
cat "$WORK_DIR"/games.[0-9]* >"$WORK_DIR/games.txt"
awk '{ t += $6; if ($6 > most) most = $6 }
     END { printf "games: %d distinct ones, %.0f ticks on average (%.0f%% of ten minutes at the default speed), %d at most\n", NR, t / NR, t / NR / 15, most }' \
    "$WORK_DIR/games.txt" | tee "$WORK_DIR/games.line"
# One connection per wrk thread: the script pairs an entry's answer with its
# game by the one request in flight.
export GAMES=$WORK_DIR/games.txt WRK_THREADS=$CONNECTIONS
# verify_run NAME DB THREADS VERIFY: entries (and verified ones) per second,
# and the answers other than an entry or "verified", by status.
verify_run() {
    # Room for twice the connections' checks (the server's most is 64): a
    # connection's next upload may come before its last check has let go.
    start_server "$2" --threads "$3" --checks-per-address "$((CONNECTIONS * 2 > 64 ? 64 : CONNECTIONS * 2))"
    VERIFY=$4 run_wrk "$1" "http://127.0.0.1:$PORT" -s "$here/topscore-verify.lua"
    stop_server
    awk -v d="$DURATION" -v v="$4" '/^entries stored:/ {
            other = $0; sub(/.*other-answers: /, "", other)
            printf "%.0f entries/s, %.0f verified/s (other answers: %s%s)\n", $3 / d, $5 / d, other, (v ? "; games used again: " $7 : "")
            n = 0; while (match(other, / x[0-9]+/)) { n += substr(other, RSTART + 2, RLENGTH - 2); other = substr(other, RSTART + RLENGTH) }
            print n >"/dev/stderr" }' \
        "$WORK_DIR/$1.txt" 2>"$WORK_DIR/$1.refused" | tee "$WORK_DIR/$1.rates"
}
echo "SQLite, verification off: $(verify_run sqlite-verify-off "$WORK_DIR/verify-off.db" "$SERVER_THREADS" 0)"
echo "SQLite, verification on:  $(verify_run sqlite-verify-on "$WORK_DIR/verify-on.db" "$SERVER_THREADS" 1)"
pg_empty
echo "PostgreSQL, verification off: $(verify_run pg-verify-off "$DB_URI" "$PG_SERVER_THREADS" 0)"
pg_empty
echo "PostgreSQL, verification on:  $(verify_run pg-verify-on "$DB_URI" "$PG_SERVER_THREADS" 1)"
pg_empty
fi

echo
echo "side by side (requests/s, p99)      SQLite            PostgreSQL"
if want 1; then
printf '%-36s %-17s %s\n' "submissions, 1 process" "$(rate sqlite-submit), $(p99 sqlite-submit)" \
    "$(rate pg-submit1), $(p99 pg-submit1)"
printf '%-36s %-17s %s\n' "submissions, 2 processes" "-" "$pg_submit2_rate, $pg_submit2_p99"
printf '%-36s %-17s %s\n' "submissions with table pages beside" \
    "$(rate sqlite-submit-read), $(p99 sqlite-submit-read)" "-"
printf '%-36s %-17s %s\n' "  SQLite log: end, most (MB)" \
    "$(awk '{ printf "%.1f", $1 / 1048576 }' "$WORK_DIR/sqlite-submit.log-end"), $(log_largest_mb sqlite-submit)" \
    "with readers: $(awk '{ printf "%.1f", $1 / 1048576 }' "$WORK_DIR/sqlite-submit-read.log-end"), $(log_largest_mb sqlite-submit-read)"
fi
if want 2; then
printf '%-36s %-17s %s\n' "table pages, 100,000 entries" "$(rate sqlite-tables), $(p99 sqlite-tables)" \
    "$(rate pg-tables), $(p99 pg-tables)"
printf '%-36s %-17s %s\n' "scores as JSON, 100,000 entries" "$(rate sqlite-scores), $(p99 sqlite-scores)" \
    "$(rate pg-scores), $(p99 pg-scores)"
fi
if want 3; then
printf '%-36s %-17s %s\n' "plain page / rank 100,000 page" "$(rate sqlite-plain) / $(rate sqlite-deep)" \
    "$(rate pg-plain) / $(rate pg-deep)"
fi
if want 4; then
cat "$WORK_DIR/check.line" "$WORK_DIR/games.line"
echo "submissions with verification off / on (entries/s, verified/s):"
printf '%-36s %s\n' "  SQLite, off" "$(cat "$WORK_DIR/sqlite-verify-off.rates")"
printf '%-36s %s\n' "  SQLite, on" "$(cat "$WORK_DIR/sqlite-verify-on.rates")"
printf '%-36s %s\n' "  PostgreSQL, off" "$(cat "$WORK_DIR/pg-verify-off.rates")"
printf '%-36s %s\n' "  PostgreSQL, on" "$(cat "$WORK_DIR/pg-verify-on.rates")"
fi
# goal WHAT MEASURED OP LIMIT SHOWN: one line of the goals; OP is >= or <=.
goal() {
    local verdict=met
    if ! awk -v m="$2" -v l="$4" -v op="$3" 'BEGIN { exit !(op == ">=" ? m >= l : m <= l) }'; then
        verdict=MISSED
        failed=1
    fi
    printf '%-44s %-26s %-12s %s\n' "$1" "$5" "$3 $4" "$verdict"
}
echo
printf '%-44s %-26s %-12s %s\n' "goal" "measured" "wanted" "verdict"
if want 1 && want 3; then
sqlite_share=$(awk -v s="$(rate sqlite-submit)" -v p="$(rate sqlite-plain)" 'BEGIN { printf "%.2f", s / p }')
goal "SQLite submissions / plain page (req/s)" "$sqlite_share" ">=" 0.4 \
    "$sqlite_share ($(rate sqlite-submit) / $(rate sqlite-plain))"
fi
if want 1; then
pg_scaling=$(awk -v two="$pg_submit2_rate" -v one="$(rate pg-submit1)" 'BEGIN { printf "%.2f", two / one }')
goal "SQLite submissions p99 (ms)" "$(p99_ms sqlite-submit)" "<=" 10 "$(p99_ms sqlite-submit)"
goal "SQLite log under submissions, most (MB)" "$(log_largest_mb sqlite-submit)" "<=" 128 \
    "$(log_largest_mb sqlite-submit) (with readers $(log_largest_mb sqlite-submit-read))"
goal "  with table pages read beside them" "$(log_largest_mb sqlite-submit-read)" "<=" 128 \
    "$(log_largest_mb sqlite-submit-read)"
goal "PostgreSQL submissions, 2 / 1 processes" "$pg_scaling" ">=" 1.7 \
    "$pg_scaling ($pg_submit2_rate / $(rate pg-submit1))"
goal "PostgreSQL submissions, 2 processes (req/s)" "$pg_submit2_rate" ">=" 5000 "$pg_submit2_rate"
fi
if want 2; then
goal "PostgreSQL table pages p99 (ms)" "$(p99_ms pg-tables)" "<=" 10 \
    "$(p99_ms pg-tables) (SQLite $(p99_ms sqlite-tables))"
fi
if want 4; then
goal "answers not an entry nor verified, SQLite" "$(cat "$WORK_DIR/sqlite-verify-on.refused")" "<=" 0 \
    "$(cat "$WORK_DIR/sqlite-verify-on.refused")"
goal "  on PostgreSQL" "$(cat "$WORK_DIR/pg-verify-on.refused")" "<=" 0 \
    "$(cat "$WORK_DIR/pg-verify-on.refused")"
fi
[[ -z $failed ]]
