#!/usr/bin/env bash
# Throughput of glidex-topscore on loopback, measured with wrk:
#  1. submissions per second (varied queries, each reply checked for the marker);
#  2. table pages per second with 100,000 stored entries.
# Prints requests/s and latency percentiles. Goals: 5,000 submissions/s,
# 10,000 table pages/s, p99 under 10 ms.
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
