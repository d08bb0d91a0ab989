#!/usr/bin/env bash
# The game's memory in a window holds flat: the title screen for five seconds, as a player comes,
# then a hundred soldiers (and the street life) in a 1280x720 window under a virtual display, the
# bot playing; the resident memory after 120 game seconds must be within a few MB of what it was
# after 30. The frames are a fixed 1/10 s, faster than real time but each one a whole simulated
# and drawn frame; the 3D view is drawn at half the window's size (what dynamic resolution settles
# on with a CPU rasteriser) so that what is drawn does not depend on how busy the machine is.
# Each figure is the median of twenty readings a game second apart (11-30 s and 101-120 s): what
# is resident swings by 2-3 MB either way with what the bot's view holds (the driver's buffers for
# the triangles in flight, and the free heap they leave until the next trim), so two short
# windows could catch a trough and a crest. A leak moves every reading, the view only some. The heap in use and the free heap held resident are
# printed beside them, so that a failure says which of the two grew. The peak must also stay
# under a ceiling well above what the level holds (about 185 MB on llvmpipe, whatever its thread
# count), so that only a real regression (a cache that fills, a copy kept per frame) trips it,
# never a busy machine. The driver's shader cache is a fresh one in the scratch folder: a player's
# first run compiles every program (about 15 MB more at the end than a run whose programs come
# from the cache), and the figure must not depend on what ran before.
#   scripts/check-window-memory.sh path/to/mechshift [tolerance-MB] [peak-ceiling-MB]
set -euo pipefail
binary="${1:?the mechshift binary}"
tolerance_mb="${2:-8}"
peak_ceiling_mb="${3:-220}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (package xvfb): skipped"
  exit 0
fi
data="$(mktemp -d "${TMPDIR:-/tmp}/mechshift-window-memory.XXXXXX")"
trap 'rm -rf "$data"' EXIT
export MESA_SHADER_CACHE_DIR="$data/shader-cache"
cat >"$data/levels.json" <<'LEVELS'
{"modes": [{"name": "Crowd", "analytics": "Level", "levels": [{"levelObjective": "Hold the street",
  "targetType": "Enemy", "targetCount": 100000, "isEndless": true, "maximumEnemiesAtATime": 100,
  "EnemyHealth": 100, "BigBossType": "Random", "trafficCars": 50, "civilians": 50, "players": ["Robot"]}]}]}
LEVELS
{
  # A player comes through the title screen, whose programs (its own lights) must not stay.
  echo '{"cmd":"step","seconds":5}'
  echo '{"cmd":"scene","load":1}'
  echo '{"cmd":"step","seconds":3}'
  echo '{"cmd":"call","component":"GameplayController","op":"StartGame","args":[]}'
  # Each call starts one more spawning sequence: a hundred of them fill the level at once.
  for ((i = 0; i < 100; i++)); do echo '{"cmd":"call","component":"SpawnController","op":"SpawnEnemies","args":[]}'; done
  echo '{"cmd":"step","seconds":11}'
  for ((i = 0; i < 20; i++)); do printf '%s\n' '{"cmd":"memory"}' '{"cmd":"step","seconds":1}'; done
  echo '{"cmd":"count","component":"Patrol"}'
  echo '{"cmd":"step","seconds":70}'
  for ((i = 0; i < 20; i++)); do printf '%s\n' '{"cmd":"memory"}' '{"cmd":"step","seconds":1}'; done
  echo '{"cmd":"count","component":"Patrol"}'
  echo '{"cmd":"quit"}'
} >"$data/script.jsonl"
xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --data-dir "$data/save" --levels "$data/levels.json" --seed 7 \
  --autoplay --dt 0.1 --size 1280x720 --render-scale 0.5 --dynamic-resolution off \
  --script "$data/script.jsonl" >"$data/answers.jsonl" 2>"$data/stderr.txt" || {
  echo "the game failed:"
  tail -20 "$data/stderr.txt"
  exit 1
}
field() { grep -o "\"$1\":-\\?[0-9]*" "$data/answers.jsonl" | cut -d: -f2; }
mapfile -t readings < <(field residentKb)
mapfile -t anon < <(field anonKb)
mapfile -t inuse < <(field heapInUseKb)
mapfile -t soldiers < <(grep -o '"value":[0-9]*' "$data/answers.jsonl" | cut -d: -f2)
median() { printf '%s\n' "$@" | sort -n | sed -n '10p;11p' | awk '{ s += $1 } END { printf "%d", s / 2 }'; }
window() { local -n values=$1; printf '%s\n' "${values[@]:$2:20}"; }
rss=()
if [ "${#readings[@]}" -eq 40 ]; then
  rss=("$(median $(window readings 0))" "$(median $(window readings 20))")
fi
if [ "${#rss[@]}" -ne 2 ] || [ "${#soldiers[@]}" -ne 2 ]; then
  echo "the run did not answer the memory and soldier counts:"
  cat "$data/answers.jsonl"
  tail -20 "$data/stderr.txt"
  exit 1
fi
heap=""
if [ "${#anon[@]}" -eq 40 ] && [ "${#inuse[@]}" -eq 40 ] && [ "${inuse[0]}" -ge 0 ]; then
  held=()
  for ((i = 0; i < 40; i++)); do held+=($((anon[i] - inuse[i]))); done
  heap="; heap in use $(($(median $(window inuse 0)) / 1024)) / $(($(median $(window inuse 20)) / 1024)) MB,"
  heap+=" free heap held resident $(($(median $(window held 0)) / 1024)) / $(($(median $(window held 20)) / 1024)) MB"
fi
peak=$(grep -o '"peakKb":[0-9]*' "$data/answers.jsonl" | tail -1 | cut -d: -f2)
echo "soldiers ${soldiers[0]} / ${soldiers[1]}; resident (median of 20) at 11-30 s: $((rss[0] / 1024)) MB," \
  "$((rss[1] / 1024)) MB at 101-120 s, peak $((peak / 1024)) MB (tolerance $tolerance_mb MB, ceiling $peak_ceiling_mb MB)$heap"
for n in "${soldiers[@]}"; do
  if [ "$n" -lt 90 ]; then
    echo "FAIL: only $n soldiers in the level; the check needs a hundred"
    exit 1
  fi
done
growth=$((rss[1] - rss[0]))
if [ "$growth" -gt $((tolerance_mb * 1024)) ] || [ "$growth" -lt $((-tolerance_mb * 1024)) ]; then
  echo "FAIL: the resident memory moved by $((growth / 1024)) MB between 30 and 120 game seconds"
  exit 1
fi
if [ "$peak" -gt $((peak_ceiling_mb * 1024)) ]; then
  echo "FAIL: the peak resident memory, $((peak / 1024)) MB, is above the ceiling of $peak_ceiling_mb MB"
  exit 1
fi
echo "PASS"
