#!/usr/bin/env bash
# Plays many autoplay runs headless and reports the peak resident memory.
#   tools/soak.sh [BUILD_DIR] [RUNS]      e.g. tools/soak.sh build/debug 200
# With the sanitizer build, any AddressSanitizer, leak or undefined-behaviour report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
prefs=$(mktemp -d)/soak_prefs.json
log=$(mktemp)
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}
status=0
/usr/bin/time -v "$build/chainroll" --headless --autoplay --seed 7 --runs "$runs" --seconds $((runs * 120)) \
  --prefs "$prefs" >/dev/null 2>"$log" || status=$?
grep -E "runtime error|ERROR: (AddressSanitizer|LeakSanitizer)" "$log" && status=1
echo "soak: $runs runs, exit $status, $(grep -E 'Maximum resident' "$log" | sed 's/^[[:space:]]*//')"
echo "soak: $(grep -c 'autoplay: level' "$log" || true) runs ended; last: $(grep 'autoplay: level' "$log" | tail -n 1)"
[ $status -eq 0 ] || tail -n 40 "$log"
rm -f "$log"
exit $status
