#!/usr/bin/env bash
# Two instances of the game on one preference store, again and again: both play autoplay runs
# headless at the same time while a watcher reads the store over and over. Every read must be
# a JSON object of integers, and the stored level must never go down - within a round or from
# one round to the next. The connectivity check goes to a closed port on 127.0.0.1.
#   tools/two_instances.sh [CHAINROLL] [ROUNDS] [RUNS]    (defaults: build/release/chainroll 10 40)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/chainroll}")
rounds=${2:-10}
runs=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

port=""
for p in 9 1 7 13 19 37; do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "two_instances: no closed local port found" >&2; exit 1; }
cp -r scene "$work/scene"
sed -i "s#\"connectivity_url\": *\"[^\"]*\"#\"connectivity_url\": \"http://127.0.0.1:$port/generate_204\"#" "$work/scene/run.json"
grep -q "127.0.0.1:$port" "$work/scene/run.json" || { echo "two_instances: connectivity URL not replaced" >&2; exit 1; }

mkdir -p "$work/store"
store=$work/store/prefs.json

# The watcher: reads the store every few milliseconds until told to stop; prints what it saw.
cat > "$work/watch.py" <<'PY'
import json, os, sys, time
store, stop, floor = sys.argv[1], sys.argv[2], int(sys.argv[3])
level, reads, unreadable, lowered, gone, example = floor, 0, 0, 0, 0, ""
seen = os.path.exists(store)
while not os.path.exists(stop):
    try:
        with open(store, "rb") as f:
            text = f.read()
    except FileNotFoundError:
        gone += seen
        time.sleep(0.005); continue
    seen = True
    reads += 1
    try:
        v = json.loads(text)
        ok = isinstance(v, dict) and all(type(x) is int for x in v.values())
    except ValueError:
        ok = False
    if not ok:
        unreadable += 1
        example = example or repr(text[:60])
        continue
    cur = v.get("cur_lvl_txt", 0)
    if cur < level:
        lowered += 1
        example = example or "level %d after %d" % (cur, level)
    level = max(level, cur)
    time.sleep(0.005)
print(reads, unreadable, lowered, gone, example)
PY

level_of() { python3 -c 'import json,sys
try: print(json.load(open(sys.argv[1])).get("cur_lvl_txt", 0))
except FileNotFoundError: print(0)' "$1"; }

# The autoplay log line of a game's very last run can be cut off when the run ends after the
# player's update in that frame (the game then quits at once): each instance is asked for one
# run more than it must be seen to play.
ask=$((runs + 1))
failures=0
for r in $(seq 1 "$rounds"); do
  if ! before=$(level_of "$store" 2>/dev/null); then
    echo "round $r: the store cannot be read at the start of the round"
    failures=$((failures + 1))
    break
  fi
  rm -f "$work/stop"
  python3 "$work/watch.py" "$store" "$work/stop" "$before" > "$work/watch.out" &
  watcher=$!
  # The second one starts at once in odd rounds (a race for the store), later in even ones.
  "$game" --headless --autoplay --runs "$ask" --seconds $((ask * 120)) --seed $((2 * r)) \
    --prefs "$store" --scene "$work/scene/Game.json" > /dev/null 2> "$work/a.err" &
  a=$!
  [ $((r % 2)) -eq 0 ] && sleep "0.$((r * 7 % 10))"
  "$game" --headless --autoplay --runs "$ask" --seconds $((ask * 120)) --seed $((2 * r + 1)) \
    --prefs "$store" --scene "$work/scene/Game.json" > /dev/null 2> "$work/b.err" &
  b=$!
  sa=0 sb=0
  wait "$a" || sa=$?
  wait "$b" || sb=$?
  touch "$work/stop"
  wait "$watcher"
  read -r reads unreadable lowered gone example < "$work/watch.out" || true
  after=$(level_of "$store" 2>/dev/null || echo unreadable)
  won_a=$(grep -c 'autoplay: level .* won' "$work/a.err" || true)
  won_b=$(grep -c 'autoplay: level .* won' "$work/b.err" || true)
  ended_a=$(grep -c 'autoplay: level' "$work/a.err" || true)
  ended_b=$(grep -c 'autoplay: level' "$work/b.err" || true)
  ro_a=$(grep -c 'in use by another instance' "$work/a.err" || true)
  ro_b=$(grep -c 'in use by another instance' "$work/b.err" || true)
  case "$ro_a$ro_b" in
    01) writer="A, B read only" ;;
    10) writer="B, A read only" ;;
    00) writer="A and B" ;;
    *) writer="neither" ;;
  esac
  damaged=$(find "$work/store" -name "prefs.json.bad*" | wc -l)
  status=ok
  if [ "$sa" -ne 0 ] || [ "$sb" -ne 0 ] || [ "$unreadable$lowered$gone" != 000 ] || [ "$after" = unreadable ] ||
     [ "$after" -lt "$before" ] || [ "$damaged" -ne 0 ] || [ "$ended_a" -lt "$runs" ] || [ "$ended_b" -lt "$runs" ]; then
    status=FAILED
    failures=$((failures + 1))
  fi
  echo "round $r: level $before -> $after; A $ended_a runs ($won_a won, exit $sa), B $ended_b runs ($won_b won, exit $sb);" \
       "writer $writer;" \
       "$reads reads: $unreadable unreadable, $lowered lower, $gone missing${example:+ (first: $example)}; backups $damaged: $status"
  grep -h '^preferences:' "$work/a.err" "$work/b.err" | sed 's/^/  /' | sort | uniq -c | head -n 4
done
echo "two_instances: $rounds rounds of two instances x $runs runs, $failures failed"
[ "$failures" -eq 0 ]
