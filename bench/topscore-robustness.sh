#!/usr/bin/env bash
# Robustness of glidex-topscore against oversized and idle clients:
#  - a 100 KB query (answered 414),
#  - a query of 8,000 fields (too many to parse: the connection is closed),
#  - a flood of 5,000 headers (answered 431),
#  - 32 idle connections and 32 with a half-sent request,
# each must be answered or refused quickly, and a normal table request (from
# another loopback address, 127.0.0.2, as the abusers take their address's
# share of connections) must still be served within 50 ms meanwhile. Prints
# the figures.
# TOPSCORE_BIN names the server binary (default build/glidex-topscore).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/topscore-common.sh" curl

LIMIT_MS=50
failed=0
start_server "$WORK_DIR/robust.db"
base=http://127.0.0.1:$PORT
table="$base/glidex/cz/topscore_cz.asp?section=1&playground=1&today=0"
curl -s -o /dev/null "$base/glidex/cz/glidex.asp?name=a&score=1&playground=1&usersnr=1"

# normal_latency N: the slowest of N table requests, in ms.
normal_latency() {
    local worst=0 t
    for _ in $(seq 1 "$1"); do
        t=$(curl -s --interface 127.0.0.2 -o /dev/null -w '%{time_total}' "$table")
        worst=$(awk -v a="$worst" -v b="$t" 'BEGIN { b *= 1000; print (b > a ? b : a) }')
        sleep 0.02
    done
    printf '%.1f' "$worst"
}

check() { # check NAME OK-CONDITION-TEXT
    if [[ $2 != yes ]]; then failed=1; echo "  FAILED: $1"; fi
}

echo "glidex-topscore robustness on $base"
echo "normal table request alone: slowest of 20: $(normal_latency 20) ms"

# 1. 100 KB queries, over and over, while normal requests go on.
long="$base/glidex/cz/glidex.asp?name=$(head -c 102400 /dev/zero | tr '\0' a)&score=1&playground=1&usersnr=1"
read -r code secs < <(curl -s -o /dev/null -w '%{http_code} %{time_total}\n' "$long")
( for _ in $(seq 1 200); do curl -s -o /dev/null "$long"; done ) &
abuser=$!
worst=$(normal_latency 20)
kill "$abuser" 2>/dev/null || true; wait "$abuser" 2>/dev/null || true
echo "100 KB query: HTTP $code in $(awk -v s="$secs" 'BEGIN { printf "%.1f", s * 1000 }') ms;" \
     "normal request meanwhile: slowest of 20: $worst ms"
check "100 KB query" "$([[ $code == 414 ]] && awk -v w="$worst" -v l=$LIMIT_MS 'BEGIN { exit !(w < l) }' && echo yes)"

# 2. A query of 8,000 fields, under the size limit.
many="$base/glidex/cz/glidex.asp?name=a&score=1&playground=1&usersnr=1$(seq -f '&f%g=' 1 8000 | tr -d '\n')"
read -r code secs < <(curl -s -o /dev/null -w '%{http_code} %{time_total}\n' "$many")
( for _ in $(seq 1 200); do curl -s -o /dev/null "$many"; done ) &
abuser=$!
worst=$(normal_latency 20)
kill "$abuser" 2>/dev/null || true; wait "$abuser" 2>/dev/null || true
echo "8,000-field query (${#many} bytes): HTTP $code in $(awk -v s="$secs" 'BEGIN { printf "%.1f", s * 1000 }') ms;" \
     "normal request meanwhile: slowest of 20: $worst ms"
# More fields than fit in a connection's memory: closed without a reply,
# but at once.
check "many fields" "$(awk -v s="$secs" -v w="$worst" -v l=$LIMIT_MS 'BEGIN { exit !(s < 1 && w < l) }' && echo yes)"

# 3. A flood of headers.
for i in $(seq 1 5000); do printf 'header = "X-Flood-%d: aaaaaaaaaaaaaaaaaaaa"\n' "$i"; done >"$WORK_DIR/headers.cfg"
read -r code secs < <(curl -s -o /dev/null -w '%{http_code} %{time_total}\n' -K "$WORK_DIR/headers.cfg" "$base/")
( for _ in $(seq 1 200); do curl -s -o /dev/null -K "$WORK_DIR/headers.cfg" "$base/"; done ) &
abuser=$!
worst=$(normal_latency 20)
kill "$abuser" 2>/dev/null || true; wait "$abuser" 2>/dev/null || true
echo "5,000 headers: HTTP $code in $(awk -v s="$secs" 'BEGIN { printf "%.1f", s * 1000 }') ms;" \
     "normal request meanwhile: slowest of 20: $worst ms"
check "header flood" "$([[ $code == 431 ]] && awk -v w="$worst" -v l=$LIMIT_MS 'BEGIN { exit !(w < l) }' && echo yes)"

# 4. 32 silent connections and 32 that stop in the middle of the request:
# together the 64 one address may hold open.
fds=()
for i in $(seq 1 32); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$PORT"
    fds+=("$fd")
    exec {fd}<>"/dev/tcp/127.0.0.1/$PORT"
    printf 'GET /glidex/cz/topscore_cz.asp?section=1&playground=1 HTTP/1.1\r\nHost: x\r\nX-Half: ' >&"$fd" || true
    fds+=("$fd")
done
opened=$(date +%s.%N)
worst=$(normal_latency 20)
echo "64 idle connections (32 silent, 32 half-sent): normal request meanwhile: slowest of 20: $worst ms"
check "idle connections" "$(awk -v w="$worst" -v l=$LIMIT_MS 'BEGIN { exit !(w < l) }' && echo yes)"
# The server closes them after its idle timeout: wait for the last one.
for fd in "${fds[@]}"; do
    while read -r -t 30 -u "$fd" _; do :; done || true
done
closed=$(date +%s.%N)
echo "idle connections closed by the server after $(awk -v a="$opened" -v b="$closed" 'BEGIN { printf "%.1f", b - a }') s"
for fd in "${fds[@]}"; do exec {fd}>&-; done
echo "normal request afterwards: slowest of 20: $(normal_latency 20) ms"

if [[ $failed == 0 ]]; then echo "robustness checks passed"; else echo "robustness checks FAILED"; exit 1; fi
