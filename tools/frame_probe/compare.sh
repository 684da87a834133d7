#!/usr/bin/env bash
# The game against Neverball (Debian's SDL2 + OpenGL ball game, the yardstick), both watched by
# frame_probe.so in the same Xvfb on the same software rasteriser, in a 540x960 window, in
# turns (game, yardstick, game, ...), so that both see the same machine. Prints each run and a
# table of medians (game, Neverball, ratio) with the spread of the pair-by-pair ratios.
#
#   tools/frame_probe/compare.sh [BUILD_DIR] [PAIRS]         (defaults: build/release, 5)
#
# What is measured (see frame_probe.c for the probe's own terms):
#   play:  CPU per drawn frame while playing (the game: --autoplay on level 3; Neverball: its
#          first level, started with --level and clicked past "click to begin" by the probe),
#          the playing thread's own work per frame, draw calls per frame, peak resident memory.
#   start: pinned to two cores (taskset -c 0,1): the game's first frame, its first frame that
#          shows the 3D view (less the loading panel's 0.5 s, which is a rule of the game, not
#          work), and Neverball's first frame; and, as the floor under both, the first frame
#          of minimal_gl (tools/startup_bench: a window, a context, one cleared frame).
# COMPARE_CORES (default 0,1) picks the cores of the start runs; COMPARE_ONLY=play|start runs
# one half; COMPARE_GAME=PATH measures another build of the game (an older one, say). The game's connectivity check is pointed at a closed local port (127.0.0.1:9) in a
# copy of the scene, so no run sends a packet off the machine.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
pairs=${2:-5}
cores=${COMPARE_CORES:-0,1}
only=${COMPARE_ONLY:-}
game=${COMPARE_GAME:-$build/chainroll}
minimal="$build/minimal_gl"
neverball=/usr/games/neverball
probe="$build/frame_probe.so"
[ -x "$game" ] || { echo "compare.sh: $game not built (cmake --build $build --target chainroll)" >&2; exit 2; }
[ -x "$minimal" ] || { echo "compare.sh: $minimal not built (cmake --build $build --target minimal_gl)" >&2; exit 2; }

if [ -z "${FRAME_PROBE_IN_XVFB:-}" ]; then
    need=()
    [ -x "$neverball" ] || need+=(neverball)
    command -v xvfb-run >/dev/null || need+=(xvfb xauth)
    if [ ${#need[@]} -gt 0 ]; then
        echo "compare.sh: installing ${need[*]} from Debian" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
    fi
    if [ ! -f "$probe" ] || [ "$here/frame_probe.c" -nt "$probe" ]; then
        cc -O2 -Wall -shared -fPIC -o "$probe" "$here/frame_probe.c" -ldl
    fi
    # One X server for every run; its screen is larger than the window.
    export FRAME_PROBE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$pairs"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

# The game's scene with the connectivity check on a port where nothing listens.
cp -r "$root/scene" "$tmp/scene"
sed -i 's#"connectivity_url": *"[^"]*"#"connectivity_url": "http://127.0.0.1:9/"#' "$tmp/scene/run.json"
grep -q '127.0.0.1:9' "$tmp/scene/run.json" || { echo "compare.sh: connectivity check not found in run.json" >&2; exit 1; }

# Neverball's settings: a 540x960 window, the rest as it comes.
mkdir -p "$tmp/nbhome/.neverball"
printf 'fullscreen 0\nwidth 540\nheight 960\n' >"$tmp/nbhome/.neverball/neverballrc"

# One probed run: probe settings as VAR=VALUE words, then the command. Prints the report line.
probed() {
    local out="$tmp/report.$$.$RANDOM"
    local settings=()
    while [ $# -gt 0 ] && [[ "$1" == FRAME_PROBE_* ]]; do settings+=("$1"); shift; done
    # A run that never reaches the end of its window is stopped after two minutes (failed=1).
    timeout -k 5 120 env "${settings[@]}" FRAME_PROBE_OUT="$out" FRAME_PROBE_QUIT=1 FRAME_PROBE_TAG="" \
        LD_PRELOAD="$probe" FRAME_PROBE_T0_NS="$(date +%s%N)" "$@" >/dev/null 2>&1 || true
    if [ -s "$out" ]; then head -n 1 "$out"; else echo "failed=1"; fi
    rm -f "$out"
}
game_prefs() { echo '{"third_slide": 1, "frsply": 1, "cur_lvl_txt": 3, "nxt_lvl_txt": 4}' >"$tmp/prefs.json"; }

# Playing: the game's autoplay reaches the track a second or two after the menu shows; the
# window starts three seconds (180 frames) after the first 3D frame.
game_play() {
    game_prefs
    probed FRAME_PROBE_SKIP=180 FRAME_PROBE_FRAMES=300 \
        "$game" --autoplay --seed 3 --prefs "$tmp/prefs.json" --scene "$tmp/scene/Game.json" --seconds 600
}
nb_play() {
    (cd "$tmp" && HOME="$tmp/nbhome" probed FRAME_PROBE_CLICK=5 FRAME_PROBE_SKIP=30 FRAME_PROBE_FRAMES=120 \
        "$neverball" --level map-easy/easy.sol)
}
game_start() {
    game_prefs
    probed FRAME_PROBE_SKIP=0 FRAME_PROBE_FRAMES=1 \
        taskset -c "$cores" "$game" --prefs "$tmp/prefs.json" --scene "$tmp/scene/Game.json" --seconds 5
}
nb_start() {
    (cd "$tmp" && HOME="$tmp/nbhome" probed FRAME_PROBE_SKIP=0 FRAME_PROBE_FRAMES=1 taskset -c "$cores" "$neverball")
}
min_start() { probed FRAME_PROBE_SKIP=0 FRAME_PROBE_FRAMES=1 taskset -c "$cores" "$minimal"; }

# A field of a report line; 0 when the run failed (the table leaves that pair out).
field() { local v; v=$(sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p"); echo "${v:-0}"; }

# Warm-up pair (disk caches, the driver's and the game's shader caches), not counted.
if [ "$only" != start ]; then game_play >/dev/null; nb_play >/dev/null; fi
if [ "$only" != play ]; then game_start >/dev/null; nb_start >/dev/null; min_start >/dev/null; fi

load0=$(cut -d' ' -f1 /proc/loadavg)
for i in $(seq 1 "$pairs"); do
    if [ "$only" != start ]; then
        g=$(game_play); n=$(nb_play)
        echo "play  $i game: $g"
        echo "play  $i neverball: $n"
        echo "P $(echo "$g" | field cpu_ms) $(echo "$n" | field cpu_ms) $(echo "$g" | field main_ms) \
$(echo "$n" | field main_ms) $(echo "$g" | field main_max_ms) $(echo "$n" | field main_max_ms) \
$(echo "$g" | field draws_pf) $(echo "$n" | field draws_pf) $(echo "$g" | field hwm_mb) $(echo "$n" | field hwm_mb)" \
            >>"$tmp/table"
    fi
    if [ "$only" != play ]; then
        g=$(game_start); n=$(nb_start); m=$(min_start)
        echo "start $i game: $g"
        echo "start $i neverball: $n"
        echo "start $i minimal_gl: $m"
        echo "S $(echo "$g" | field first_ms) $(echo "$g" | field busy_ms) $(echo "$n" | field first_ms) \
$(echo "$m" | field first_ms)" >>"$tmp/table"
    fi
done | grep -v '^[PS] ' || true
load1=$(cut -d' ' -f1 /proc/loadavg)

[ -f "$tmp/table" ] || { echo "compare.sh: no run was measured" >&2; exit 1; }
echo
echo "load average (1 min) before/after: $load0 / $load1; $(nproc) processors; cores of the start runs: $cores"
awk '
function median(a, n,    i, j, t, b) {
    for (i = 1; i <= n; i++) b[i] = a[i]
    for (i = 2; i <= n; i++) { t = b[i]; for (j = i - 1; j >= 1 && b[j] > t; j--) b[j + 1] = b[j]; b[j + 1] = t }
    return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
}
function spread(a, n,    i, lo, hi) {
    lo = 1e18; hi = -1e18
    for (i = 1; i <= n; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
    return sprintf("%.2f-%.2f", lo, hi)
}
function row(name, g, y, r, n) {
    printf "%-44s %10.2f %10.2f %7.2f  %s\n", name, median(g, n), median(y, n), median(r, n), spread(r, n)
}
$1 == "P" && $2 > 0 && $3 > 0 && $10 > 0 && $11 > 0 {
    p++; gc[p] = $2; nc[p] = $3; rc[p] = $2 / $3
    gm[p] = $4; nm[p] = $5; rm[p] = $5 > 0 ? $4 / $5 : 0
    gx[p] = $6; nx[p] = $7; rx[p] = $7 > 0 ? $6 / $7 : 0
    gd[p] = $8; nd[p] = $9; rd[p] = $9 > 0 ? $8 / $9 : 0
    gh[p] = $10; nh[p] = $11; rh[p] = $11 > 0 ? $10 / $11 : 0
}
$1 == "S" && $2 > 0 && $4 > 0 {
    s++; gf[s] = $2; nf[s] = $4; rf[s] = $2 / $4
    gb[s] = $3 - 500; nb[s] = $4; rb[s] = ($3 - 500) / $4
    if ($5 > 0) { f++; mf[f] = $5; mn[f] = $4; mr[f] = $5 / $4 }
}
END {
    printf "%-44s %10s %10s %7s  %s\n", "median of " (p > s ? p : s) " pairs", "game", "Neverball", "ratio", "ratio spread"
    if (p) {
        row("CPU per drawn frame, ms (all threads)", gc, nc, rc, p)
        row("playing thread per frame, ms (mean)", gm, nm, rm, p)
        row("playing thread per frame, ms (max)", gx, nx, rx, p)
        row("draw calls per frame", gd, nd, rd, p)
        row("peak resident memory, MB", gh, nh, rh, p)
    }
    if (s) {
        row("first presented frame, ms (pinned)", gf, nf, rf, s)
        row("first 3D frame - 500 ms vs first frame (pinned)", gb, nb, rb, s)
    }
    if (f) row("floor: minimal_gl first frame (pinned)", mf, mn, mr, f)
}' "$tmp/table"
