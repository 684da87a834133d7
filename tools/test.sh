#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then a short soak of
# autoplayed runs (optimised and under the sanitizers) and the fuzz targets for a bounded time.
#   tools/test.sh            everything (what CI runs)
#   QUICK=1 tools/test.sh    the unit and behaviour tests only (no browser build)
# Packaging from a fresh clone and in a clean chroot is tools/install_check.sh (minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# Nothing any step runs leaves the machine: the game's requests go to a closed local port.
export CHAINROLL_NET_REDIRECT=http://127.0.0.1:9/

echo "== build (release)"
cmake --preset release >/dev/null
cmake --build build/release -j"$jobs"
echo "== tests"
ctest --test-dir build/release --output-on-failure -j"$jobs" --timeout 600
[ -n "${QUICK:-}" ] && exit 0

echo "== install (a temporary prefix, played from another folder; tools/install_check.sh does it all)"
tools/install_check.sh --quick build/release

echo "== browser build (tools/web.sh) and its checks"
tools/web.sh
tools/web/test.sh

echo "== soak (release)"
tools/soak.sh build/release 20
echo "== soak (AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target chainroll
tools/soak.sh build/asan 10
echo "== fuzz"
# A fixed seed: the same inputs on every machine, so a pass here is not luck of the draw.
FUZZ_SEED=${FUZZ_SEED:-1} tools/fuzz.sh "${FUZZ_SECONDS:-30}" build/fuzz
