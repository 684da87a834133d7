#!/bin/sh
# Cold start of the game to its first drawn frame, offscreen, against minimal_gl (the least an
# SDL2 + OpenGL 3.3 program does to show a cleared frame), timed in turns so that both see the
# same machine: game, yardstick, game, yardstick, ... Prints each run, the medians and the
# median of the pair-by-pair ratios (game / yardstick).
#
#   tools/startup_bench/run.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 15)
#
# The game runs with --offscreen --seconds 0 (one frame, drawn, then it exits) and a fresh
# preference file each time, so every run is a first start of a player who has seen the
# tutorial. Both programs pay their process start, driver load and exit; one warm-up pair runs
# first and is not counted (it fills the disk caches, the driver's shader cache included).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-15}
game="$build/chainroll"
yard="$build/minimal_gl"
for exe in "$game" "$yard"; do
    [ -x "$exe" ] || { echo "run.sh: $exe not built (cmake --build $build --target chainroll minimal_gl)" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Nothing leaves the machine: the game's requests go to a closed local port.
export CHAINROLL_NET_REDIRECT=http://127.0.0.1:9/

# Wall-clock microseconds of one run of the command given.
us() {
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "run.sh: '$*' failed" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
}
game_once() {
    echo '{"third_slide": 1, "frsply": 1, "cur_lvl_txt": 3, "nxt_lvl_txt": 4}' >"$tmp/prefs.json"
    us "$game" --offscreen --seconds 0 --seed 1 --prefs "$tmp/prefs.json"
}
yard_once() { us "$yard" --offscreen; }

game_once >/dev/null
yard_once >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    g=$(game_once)
    y=$(yard_once)
    echo "$g $y"
    i=$((i + 1))
done >"$tmp/pairs"

awk '
function median(a, n,    i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n++; g[n] = $1 / 1000; y[n] = $2 / 1000; r[n] = $1 / $2
  printf "run %2d: game %7.1f ms  minimal_gl %6.1f ms  ratio %.2f\n", n, g[n], y[n], r[n] }
END {
  lo = 1e9; hi = 0; for (i = 1; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
  mg = median(g, n); my = median(y, n); mr = median(r, n)
  printf "median: game %.1f ms, minimal_gl %.1f ms; ratio median %.2f (min %.2f, max %.2f) over %d pairs\n",
         mg, my, mr, lo, hi, n
}' "$tmp/pairs"
