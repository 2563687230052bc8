# Shared by the bench/topscore-*.sh scripts (sourced, not run).
# Starts glidex-topscore on 127.0.0.1 with a free port and a database in a
# temporary directory; stops it and removes the directory on exit.

TOPSCORE_BIN=${TOPSCORE_BIN:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/glidex-topscore}
if [[ ! -x $TOPSCORE_BIN ]]; then
    echo "glidex-topscore not found at $TOPSCORE_BIN (build it, or set TOPSCORE_BIN)" >&2
    exit 1
fi
for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (see deps/debian-packages.txt)" >&2; exit 1; }
done

WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/glidex-topscore-bench.XXXXXX")
SERVER_PID=
PORT=
# Servers a script started beside SERVER_PID; stopped on exit too.
OTHER_SERVER_PIDS=()

cleanup() {
    for pid in "$SERVER_PID" "${OTHER_SERVER_PIDS[@]}"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# start_server DB [extra options]: sets SERVER_PID and PORT. DB is an SQLite
# path or a postgresql:// address.
start_server() {
    local db=$1
    shift
    local out=$WORK_DIR/listening.$$
    rm -f "$out"
    "$TOPSCORE_BIN" --listen 127.0.0.1:0 --db "$db" "$@" >"$out" 2>>"$WORK_DIR/server.log" &
    SERVER_PID=$!
    for _ in $(seq 1 200); do
        if grep -q '^listening on ' "$out" 2>/dev/null; then
            PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
            return 0
        fi
        kill -0 "$SERVER_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "glidex-topscore did not start:" >&2
    cat "$WORK_DIR/server.log" >&2
    exit 1
}

stop_server() {
    kill -TERM "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=
}

# fill_entries DB COUNT: adds COUNT entries straight into the database,
# spread over the three sizes, a fifth of them today.
fill_entries() {
    sqlite3 "$1" <<SQL
.timeout 5000
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2),
r AS (SELECT i, abs(random()) % 100000 AS score,
             CASE WHEN i % 5 = 0 THEN strftime('%s','now') ELSE strftime('%s','now') - 86400 * (1 + i % 400) END AS t
      FROM n)
INSERT INTO scores (created_at, local_day, playground, users, score, name, real_name, email, birth_date, country, city)
SELECT t, CAST(strftime('%Y%m%d', t, 'unixepoch', 'localtime') AS INTEGER), i % 3, 1 + i % 4, score,
       'hrac' || i, 'Jan Novák', 'hrac' || i || '@example.cz', '1. 2. 1990', 'Česko', 'Brno'
FROM r;
SQL
}

# wrk_figures FILE: "requests/s, p50, p90, p99" from wrk --latency output.
wrk_figures() {
    awk '/Requests\/sec/ {rps=$2}
         /^ +50%/ {p50=$2} /^ +90%/ {p90=$2} /^ +99%/ {p99=$2}
         /Non-2xx/ {bad=$NF}
         END {printf "%s requests/s, latency p50 %s, p90 %s, p99 %s, non-2xx %s\n", rps, p50, p90, p99, (bad == "" ? 0 : bad)}' "$1"
}
