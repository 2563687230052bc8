#!/usr/bin/env bash
# Crash safety of glidex-topscore: while submissions pour in, the server is
# killed with SIGKILL; then every submission that had been answered with the
# marker must be in the database, the database must pass
# PRAGMA integrity_check, and a restarted server must serve it.
# Options through the environment: ROUNDS (default 3), CLIENTS (parallel
# requests, default 16), TOPSCORE_BIN (default build/glidex-topscore).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/topscore-common.sh" curl sqlite3

ROUNDS=${ROUNDS:-3}
CLIENTS=${CLIENTS:-16}
PER_ROUND=40000
db=$WORK_DIR/kill.db
failed=0

echo "glidex-topscore kill test: $ROUNDS rounds, $CLIENTS parallel clients"
for round in $(seq 1 "$ROUNDS"); do
    start_server "$db"
    replies=$WORK_DIR/replies.$round
    mkdir -p "$replies"
    # One body file per submission; a file holds the marker only when the
    # whole reply arrived.
    awk -v port="$PORT" -v round="$round" -v dir="$replies" -v n="$PER_ROUND" 'BEGIN {
        srand(round);
        for (i = 1; i <= n; i++) {
            printf "url = \"http://127.0.0.1:%d/glidex/cz/glidex.asp?name=k%d-%d&score=%d&realname=Jan%%20Nov%%C3%%A1k&email=k%d%%40example.cz&date=&country=CZ&city=Brno&playground=%d&usersnr=1\"\n", port, round, i, int(rand() * 100000), i, i % 3;
            printf "output = \"%s/k%d-%d\"\n", dir, round, i;
        }
    }' >"$WORK_DIR/urls.$round"
    curl --parallel --parallel-max "$CLIENTS" --no-progress-meter -s -K "$WORK_DIR/urls.$round" 2>/dev/null &
    client=$!
    # Kill somewhere between 1 and 2.5 seconds into the load.
    sleep "$(awk -v r="$round" 'BEGIN { srand(r * 7); printf "%.2f", 1 + rand() * 1.5 }')"
    kill -KILL "$SERVER_PID"
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=
    wait "$client" || true

    (cd "$replies" && grep -l -F '@!@ready@!@' -- * 2>/dev/null || true) >"$WORK_DIR/acked.$round"
    acked=$(wc -l <"$WORK_DIR/acked.$round")
    integrity=$(sqlite3 "$db" "PRAGMA integrity_check")
    missing=$(sqlite3 "$db" <<SQL
CREATE TEMP TABLE acked (name TEXT);
.mode list
.import $WORK_DIR/acked.$round acked
SELECT COUNT(*) FROM acked WHERE name NOT IN (SELECT name FROM scores);
SQL
)
    stored=$(sqlite3 "$db" "SELECT COUNT(*) FROM scores WHERE name LIKE 'k$round-%'")

    start_server "$db"
    status=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$PORT/glidex/cz/topscore_cz.asp?section=1&playground=1&today=1")
    stop_server

    echo "round $round: $acked submissions answered with the marker before the kill, $stored stored," \
         "$missing answered but missing; integrity_check: $integrity; table after restart: HTTP $status"
    if [[ $missing != 0 || $integrity != ok || $status != 200 || $acked == 0 ]]; then
        failed=1
    fi
    rm -rf "$replies"
done
total=$(sqlite3 "$db" "SELECT COUNT(*) FROM scores")
if [[ $failed == 0 ]]; then
    echo "kill test passed: no answered submission lost, $total entries in the database"
else
    echo "kill test FAILED"
    exit 1
fi
