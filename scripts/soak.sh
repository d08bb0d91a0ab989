#!/usr/bin/env bash
# The soak run: the autoplay bot plays the endless open-world level for 30 minutes of game time,
# headless, in a build with AddressSanitizer and UndefinedBehaviorSanitizer. It fails on any
# sanitizer report or error line, and prints the resident memory every few game minutes so that
# growth shows.  scripts/soak.sh [game-minutes]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
# The sanitizer build is shared with scripts/sanitize.sh.
build="${MECH_ASAN_BUILD:-$root/build/asan}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMECH_SANITIZE=ON -DMECH_BUILD_TESTS=OFF -DMECH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mechshift
data="$(mktemp -d)"
log="$data/soak.log"
script="$data/soak.jsonl"
{
  echo '{"cmd":"prefs","op":"set_int","key":"MODE_ID","value":1}'
  echo '{"cmd":"prefs","op":"set_int","key":"LEVEL_ID","value":0}'
  echo '{"cmd":"scene","load":1}'
  for ((m = 0; m < minutes; m++)); do
    echo '{"cmd":"step","seconds":60}'
    echo '{"cmd":"get","component":"GameplayController","field":"currentTargetAchieved"}'
  done
  echo '{"cmd":"quit"}'
} >"$script"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/mechshift" --headless --autoplay --seed 11 --data-dir "$data" --script "$script" >"$data/answers.jsonl" 2>"$log" &
pid=$!
start=$(date +%s)
echo "soak: pid $pid, $minutes game minutes, log $log"
while kill -0 "$pid" 2>/dev/null; do
  sleep 20
  if [ -r "/proc/$pid/status" ]; then
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    done_steps=$(grep -c '"frames"' "$data/answers.jsonl" || true)
    echo "soak: $(( $(date +%s) - start )) s real, $done_steps game minutes, RSS ${rss} kB"
  fi
done
wait "$pid"
rc=$?
kills=$(grep -o '"value":[0-9]*' "$data/answers.jsonl" | tail -1 | cut -d: -f2)
echo "soak: exit $rc, kills ${kills:-0}"
if grep -E "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$log"; then
  echo "soak: sanitizer reports above" >&2
  exit 1
fi
if grep -E "^ERROR: " "$log" | grep -v "^ERROR: Input: no axis" | head -5 | grep .; then
  echo "soak: error lines above" >&2
  exit 1
fi
exit "$rc"
