#!/usr/bin/env bash
# Plays many autoplay runs headless and reports the peak resident memory, and the resident
# memory when run 10 ended and when the last run ended (flat means no growth per run).
#   tools/soak.sh [BUILD_DIR] [RUNS]      e.g. tools/soak.sh build/asan 200
# With the sanitizer build, any AddressSanitizer, leak or undefined-behaviour report fails it,
# and so does a game that stops ending runs (it is given 120 s of game time per run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefs=$work/soak_prefs.json
log=$work/soak.log
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# Nothing leaves the machine: the game's requests go to a closed local port.
export CHAINROLL_NET_REDIRECT=http://127.0.0.1:9/
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}

kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$2/status" 2>/dev/null || true; }

start=$(date +%s)
"$build/chainroll" --headless --autoplay --seed 7 --runs "$runs" --seconds $((runs * 120)) \
  --prefs "$prefs" >/dev/null 2>"$log" &
pid=$!
peak=0 rss10="" rss_last="" seen=0
while kill -0 "$pid" 2>/dev/null; do
  n=$(grep -c 'autoplay: level' "$log" || true)
  hwm=$(kb VmHWM "$pid") rss=$(kb VmRSS "$pid")
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  if [ "$n" != "$seen" ] && [ -n "$rss" ]; then
    seen=$n
    [ "$n" -ge 10 ] && [ -z "$rss10" ] && rss10=$rss
    rss_last="$rss kB (run $n)"
  fi
  sleep 0.2
done
status=0
wait "$pid" || status=$?
grep -qE "runtime error|ERROR: (AddressSanitizer|LeakSanitizer)" "$log" && status=1
ended=$(grep -c 'autoplay: level' "$log" || true)
[ "$ended" -ge "$runs" ] || status=1
echo "soak: $runs runs asked, $ended ended in $(($(date +%s) - start)) s, exit $status"
echo "soak: peak resident ${peak} kB; resident at run 10: ${rss10:-n/a} kB; at the last run seen: ${rss_last:-n/a}"
echo "soak: last: $(grep 'autoplay: level' "$log" | tail -n 1)"
echo "soak: $(grep -c 'autoplay: level .* won' "$log" || true) won, $(grep -c 'autoplay: level .* lost' "$log" || true) lost"
[ $status -eq 0 ] || grep -v '^autoplay: ' "$log" | tail -n 40
exit $status
