#!/usr/bin/env bash
# The browser build's checks (run by tools/test.sh after tools/web.sh has built build/web):
# the packed emoji font covers the scene, a seed plays the same game in the desktop and the
# browser builds, and the page works in Debian's chromium driven by puppeteer-core (installed
# here from the committed lock into build/web-check). Prints "N passed, N failed".
#   tools/web/test.sh [SHOTS_DIR]
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
shots=${1:-}

if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends chromium
fi
check=$root/build/web-check
lock=tools/web/browser_check/package-lock.json
if ! cmp -s "$lock" "$check/package-lock.json" || [ ! -d "$check/node_modules/puppeteer-core" ]; then
  mkdir -p "$check"
  cp tools/web/browser_check/package.json "$lock" "$check/"
  (cd "$check" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) || { echo "0 passed, 1 failed"; exit 1; }
fi

passed=0 failed=0
count() {  # adds a part's closing "N passed, N failed" to the totals
  local line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$1" | tail -1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  passed=$((passed + $(echo "$line" | cut -d' ' -f1)))
  failed=$((failed + $(echo "$line" | cut -d' ' -f3)))
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "-- the packed fonts"
/usr/bin/python3 tools/web/pack_fonts.py --check build/web-obj/fonts | tee "$out" | grep -v ' passed, '
count "$out"
echo "-- the same seed on the desktop and in the browser"
tools/web/compare_seeds.sh | tee "$out" | grep -v ' passed, '
count "$out"
echo "-- the page in chromium"
node tools/web/browser_check.mjs $shots | tee "$out" | grep -v ' passed, '
count "$out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
