#!/usr/bin/env bash
# Start-up time of the game binary: from exec to the end of its first gameplay frame (a headless
# run that quits after one frame), with a fresh data folder each time (cold: the player's cache is
# empty, so the surface cooked with the data serves, or the navigation bake runs where none was
# cooked) and with one kept folder (warm: the player's cache serves). Prints p50 and p99 in
# milliseconds of exec to exit (the scene's teardown included), and of the game's own figure for
# its first frame ("First frame drawn after N ms" in the log) where the binary writes one.
# Pin it like the window benchmark: taskset -c 6,7 bench/cold_start.sh build/mechshift
#
#   bench/cold_start.sh [BINARY] [RUNS]
set -euo pipefail
bin=${1:-build/mechshift}
runs=${2:-15}
[[ -x $bin ]] || { echo "cold_start.sh: no game binary at $bin (build the mechshift target)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

one_run() {  # data folder -> milliseconds to exit, and the game's own first-frame figure (or -)
  local t0 t1 own
  t0=$(date +%s%N)
  "$bin" --headless --unpaced --scene 1 --quit-after 0.001 --data-dir "$1" >/dev/null 2>&1
  t1=$(date +%s%N)
  own=$(sed -n 's/.*First frame drawn after \([0-9]*\) ms.*/\1/p' "$1/mechshift.log" 2>/dev/null | tail -1)
  echo "$(((t1 - t0) / 1000000)) ${own:--}"
}

report() {  # label, what, then the figures
  local label=$1 what=$2
  shift 2
  printf '%s\n' "$@" | { grep -v '^-$' || true; } | sort -n | awk -v label="$label" -v what="$what" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { printf "%-5s %s: not logged by this binary\n", label, what; exit }
      p50 = v[int((NR + 1) / 2)]; i99 = int(NR * 0.99 + 0.999); if (i99 > NR) i99 = NR
      printf "%-5s %s: p50 %d ms, p99 %d ms over %d runs\n", label, what, p50, v[i99], NR
    }'
}

cold=() warm=() coldOwn=() warmOwn=()
mkdir -p "$scratch/warm"
one_run "$scratch/warm" >/dev/null  # fills the bake cache
for ((i = 0; i < runs; i++)); do
  mkdir "$scratch/cold$i"
  read -r exitMs ownMs < <(one_run "$scratch/cold$i")
  cold+=("$exitMs") coldOwn+=("$ownMs")
  read -r exitMs ownMs < <(one_run "$scratch/warm")
  warm+=("$exitMs") warmOwn+=("$ownMs")
done
report cold "start to first frame" "${cold[@]}"
report warm "start to first frame" "${warm[@]}"
report cold "first frame as the game logs it" "${coldOwn[@]}"
report warm "first frame as the game logs it" "${warmOwn[@]}"
