#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release -G "Unix Makefiles" >/dev/null
cmake --build build/release -j"$(nproc)"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --test-dir build/release --output-on-failure -j"$(nproc)" --timeout 600
