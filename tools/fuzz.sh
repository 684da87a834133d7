#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   tools/fuzz.sh [SECONDS] [BUILD_DIR]        e.g. tools/fuzz.sh 60 build/fuzz
# Seeds come from fuzz/corpus/<target>/ and fuzz/corpus/regressions/<target>/, plus the whole
# real scene flattened into one file; what the fuzzer learns goes to a scratch folder, so the
# repository's corpus only changes by hand. Every input kept in the regressions folders is
# replayed first. A crash leaves its input in the build folder (crash-*, oom-*, timeout-*)
# and fails the script: copy it to fuzz/corpus/regressions/<target>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build/fuzz}
# FUZZ_SEED fixes libFuzzer's random seed (CI does, so a slower machine explores a prefix of
# what a faster one has passed); unset or 0, each run picks its own and explores anew.
seed=${FUZZ_SEED:-0}
jobs=${JOBS:-$(nproc)}
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}

# The fuzz preset: clang, every file instrumented, -O1 so whole-scene runs are fast enough.
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_prefs fuzz_scene >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 fuzz/flatten_scene.py scene/Game.json "$work/game_flat.json"

status=0
for target in prefs scene; do
  exe="$build/fuzz_$target"
  mkdir -p "$work/$target"
  seeds=(fuzz/corpus/"$target")
  regressions=fuzz/corpus/regressions/"$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    seeds+=("$regressions")
    "$exe" -runs=0 "$regressions"/* >"$work/$target.replay.log" 2>&1 || {
      echo "fuzz $target: a kept regression input fails again"; tail -n 30 "$work/$target.replay.log"; status=1; }
  fi
  extra=()
  if [ "$target" = scene ]; then
    mkdir -p "$work/scene_seed" && cp "$work/game_flat.json" scene/Game.json "$work/scene_seed/"
    seeds+=("$work/scene_seed")
    # The whole scene is large; a mutated copy may be a little larger still.
    extra=(-max_len=262144 -timeout=60)
  fi
  if "$exe" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$build/" "${extra[@]}" "$work/$target" "${seeds[@]}" >"$work/$target.log" 2>&1; then
    echo "fuzz $target: ${seconds}s, $(grep -E '^stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}') runs, no crash"
  else
    echo "fuzz $target: CRASH (input kept in $build/)"
    grep -E "ERROR|runtime error|Test unit written|failed" "$work/$target.log" | head -n 10
    status=1
  fi
done
exit $status
