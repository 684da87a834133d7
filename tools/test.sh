#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then a short soak of
# autoplayed runs (optimised and under the sanitizers) and the fuzz targets for a bounded time.
#   tools/test.sh            everything (what CI runs)
#   QUICK=1 tools/test.sh    the unit and behaviour tests only
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

echo "== build (release)"
cmake --preset release -G "Unix Makefiles" >/dev/null
cmake --build build/release -j"$jobs"
echo "== tests"
ctest --test-dir build/release --output-on-failure -j"$jobs" --timeout 600
[ -n "${QUICK:-}" ] && exit 0

echo "== soak (release)"
tools/soak.sh build/release 20
echo "== soak (AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake --preset debug -G "Unix Makefiles" >/dev/null
cmake --build build/debug -j"$jobs" --target chainroll
tools/soak.sh build/debug 10
echo "== fuzz"
tools/fuzz.sh "${FUZZ_SECONDS:-30}" build/fuzz
