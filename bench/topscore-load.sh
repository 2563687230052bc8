#!/usr/bin/env bash
# Throughput of glidex-topscore on loopback, measured with wrk:
#  1. submissions per second (varied queries, each reply checked for the marker);
#  2. table pages per second with 100,000 stored entries;
#  3. one table of 100,000 entries: its plain page against the page that
#     highlights the last entry (rank 100,000).
# Prints requests/s and latency percentiles. Goals: 5,000 submissions/s,
# 10,000 table pages/s, p99 under 10 ms; the deep highlighted page at no less
# than a third of the plain page's rate (the script fails otherwise).
# Options through the environment: DURATION (seconds, default 10),
# CONNECTIONS (default 32), WRK_THREADS (default 1), SERVER_THREADS (default 2),
# TOPSCORE_BIN (the server binary, default build/glidex-topscore).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/topscore-common.sh" wrk sqlite3 curl

DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-32}
WRK_THREADS=${WRK_THREADS:-1}
SERVER_THREADS=${SERVER_THREADS:-2}

echo "glidex-topscore load test: ${DURATION}s per run, $CONNECTIONS connections, $(nproc) cores"

# 1. Submissions into an empty database.
start_server "$WORK_DIR/submit.db" --threads "$SERVER_THREADS"
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency -s "$here/topscore-submit.lua" \
    "http://127.0.0.1:$PORT" >"$WORK_DIR/submit.txt"
stop_server
stored=$(sqlite3 "$WORK_DIR/submit.db" "SELECT COUNT(*) FROM scores")
echo "submissions: $(wrk_figures "$WORK_DIR/submit.txt")"
echo "submissions: $(grep 'without the marker' "$WORK_DIR/submit.txt"), $stored entries stored"

# 2. Table pages with 100,000 entries.
start_server "$WORK_DIR/tables.db" --threads "$SERVER_THREADS"
fill_entries "$WORK_DIR/tables.db" 100000
export HIGHLIGHT_SCORE
HIGHLIGHT_SCORE=$(sqlite3 "$WORK_DIR/tables.db" "SELECT score FROM scores WHERE name = 'hrac300'")
highlighted=$(curl -s "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=0&today=1&name=hrac300&score=$HIGHLIGHT_SCORE&email=hrac300%40example.cz" \
    | sed -n 's/.*<tr class="me"><td class="n">\([0-9]*\)\..*/\1/p')
count=$(sqlite3 "$WORK_DIR/tables.db" "SELECT COUNT(*) FROM scores")
size=$(curl -s "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0" | wc -c)
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency -s "$here/topscore-tables.lua" \
    "http://127.0.0.1:$PORT" >"$WORK_DIR/tables.txt"
echo "table pages ($count entries, $size bytes per page; every 7th highlights an entry of rank ${highlighted:-?}):" \
     "$(wrk_figures "$WORK_DIR/tables.txt")"
stop_server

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
rank=$(curl -s "$deep" | sed -n 's/.*<tr class="me"><td class="n">\([0-9]*\)\..*/\1/p')
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency "$plain" >"$WORK_DIR/plain.txt"
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency "$deep" >"$WORK_DIR/deep.txt"
echo "plain page of 100,000 entries: $(wrk_figures "$WORK_DIR/plain.txt")"
echo "page highlighting rank ${rank:-?} of 100,000: $(wrk_figures "$WORK_DIR/deep.txt")"
plain_rate=$(awk '/Requests\/sec/ {print $2}' "$WORK_DIR/plain.txt")
deep_rate=$(awk '/Requests\/sec/ {print $2}' "$WORK_DIR/deep.txt")
ratio=$(awk -v d="$deep_rate" -v p="$plain_rate" 'BEGIN { printf "%.2f", d / p }')
echo "deep highlighted page: $ratio of the plain page's rate (goal: at least 0.33)"
if [[ $rank != 100000 ]] || ! awk -v r="$ratio" 'BEGIN { exit !(r >= 1 / 3) }'; then
    echo "deep rank check FAILED"
    exit 1
fi
