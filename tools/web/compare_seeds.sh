#!/usr/bin/env bash
# A seed is the same game on every platform: the desktop build and the browser build (under
# node) each report a seed's level layout and one autoplayed run (tools/web/seed_report.cpp),
# and the reports must be the same, line for line.
#   tools/web/compare_seeds.sh [SEED...]     (default 1 2 7); needs build/release and build/web-obj
set -euo pipefail
cd "$(dirname "$0")/../.."
native=build/release/seed_report
web=build/web-obj/seed_report.js
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 7)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scene with its connectivity check pointed at a closed local port: nothing leaves.
cp -r scene "$work/scene"
sed -i 's|https://www.gstatic.com/generate_204|http://127.0.0.1:9/|' "$work"/scene/*.json
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen XDG_CACHE_HOME="$work/cache"
passed=0 failed=0
for seed in "${seeds[@]}"; do
  "$native" "$work/scene/Game.json" "$work/native_$seed.json" "$seed" >"$work/native_$seed.txt" 2>"$work/native_$seed.log"
  node --no-experimental-fetch "$web" "$work/scene/Game.json" "$work/web_$seed.json" "$seed" >"$work/web_$seed.txt" 2>"$work/web_$seed.log"
  layout=$(grep -c '^layout ' "$work/native_$seed.txt" || true)
  if [ "$layout" -gt 0 ] && cmp -s "$work/native_$seed.txt" "$work/web_$seed.txt"; then
    echo "PASS seed $seed: the same layout ($layout objects placed) and run: $(grep '^ended' "$work/native_$seed.txt")"
    passed=$((passed + 1))
  else
    echo "FAIL seed $seed: the desktop and the browser differ:"
    diff "$work/native_$seed.txt" "$work/web_$seed.txt" | head -10 || true
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
