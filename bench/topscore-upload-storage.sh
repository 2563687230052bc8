#!/usr/bin/env bash
# What replay uploads leave on disk: the SQLite database and its log after a
# sustained run of uploads to glidex-topscore on loopback.
#  1. N honest games (distinct, each verifying its own entry) with
#     --kept-replays K: every entry verified, K replays kept;
#  2. for SECONDS, the padding attack: a five-tick game padded with
#     pause/resume pairs to 255 KiB, uploaded to fresh entries as fast as
#     one client can; every upload is refused and nothing is kept.
# Prints the database and log sizes after each part.
#
# Usage: bench/topscore-upload-storage.sh [N] [K] [SECONDS]
# Needs curl and python3; TOPSCORE_BIN (default build/glidex-topscore) and
# VERIFY_BENCH (default build/bench/verify_bench).
set -euo pipefail
N=${1:-200}
K=${2:-20}
SECONDS_ATTACK=${3:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
TOPSCORE_BIN=${TOPSCORE_BIN:-$root/build/glidex-topscore}
VERIFY_BENCH=${VERIFY_BENCH:-$root/build/bench/verify_bench}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

"$TOPSCORE_BIN" --listen 127.0.0.1:0 --db "$work/t.db" --kept-replays "$K" \
    >"$work/out" 2>"$work/log" &
server=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
base=http://$(sed -n 's/^listening on //p' "$work/out")

sizes() {
    printf '%s: database %s bytes, log %s bytes, replays kept %s, verified %s\n' "$1" \
        "$(stat -c %s "$work/t.db")" "$(stat -c %s "$work/t.db-wal" 2>/dev/null || echo 0)" \
        "$(python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute('SELECT COUNT(*) FROM replays').fetchone()[0])" "$work/t.db")" \
        "$(python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute('SELECT COUNT(*) FROM scores WHERE verified').fetchone()[0])" "$work/t.db")"
}

# upload SCORE FILE: submits an entry of Eva with the score, uploads FILE to
# it and prints the upload's status.
upload() {
    local head id token
    head=$(curl -s -D - -o /dev/null "$base/glidex/cz/glidex.asp?name=Eva&score=$1&playground=1&usersnr=2")
    id=$(printf '%s' "$head" | tr -d '\r' | sed -n 's/^X-Glidex-Entry-Id: //Ip')
    token=$(printf '%s' "$head" | tr -d '\r' | sed -n 's/^X-Glidex-Entry-Token: //Ip')
    curl -s -o /dev/null -w '%{http_code}\n' -H 'Content-Type: application/octet-stream' \
        --data-binary "@$2" "$base/glidex/verify?id=$id&token=$token"
}

mkdir "$work/games"
"$VERIFY_BENCH" --write-replays "$N" "$work/games" >"$work/games.txt"
while read -r file score; do upload "$score" "$file"; done <"$work/games.txt" |
    sort | uniq -c | sed 's/^/honest uploads: /'
sizes "after $N honest uploads"

# The five-tick game padded with pause/resume pairs.
python3 - "$work/games/1.glxr" "$work/padded.glxr" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# The inputs are the file's tail: a count, then (tick delta, code) pairs,
# the start first. Pairs of pause (3) and resume (4) at tick 0 follow it.
def varint(b, at):
    v = s = 0
    while True:
        x = b[at]; at += 1; v |= (x & 0x7F) << s; s += 7
        if not x & 0x80: return v, at
def put(v):
    out = bytearray()
    while True:
        x = v & 0x7F; v >>= 7
        out.append(x | (0x80 if v else 0))
        if not v: return bytes(out)
# Finds the inputs' count: the position from which the rest parses as count pairs.
for at in range(len(data) - 1, 0, -1):
    try:
        count, p = varint(data, at)
        q = p
        for _ in range(count):
            _, q = varint(data, q); _, q = varint(data, q)
        if q == len(data) and data[p:p + 2] == b'\x00\x01':
            break
    except IndexError:
        pass
pairs = (255 * 1024 - len(data)) // 4
body = data[p:p + 2] + b'\x00\x03\x00\x04' * pairs + data[p + 2:]
open(sys.argv[2], 'wb').write(data[:at] + put(count + 2 * pairs) + body)
PY
end=$((SECONDS + SECONDS_ATTACK))
n=0
while ((SECONDS < end)); do upload 0 "$work/padded.glxr"; n=$((n + 1)); done |
    sort | uniq -c | sed 's/^/padded uploads: /'
sizes "after ${SECONDS_ATTACK}s of padded uploads"
