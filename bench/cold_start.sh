#!/usr/bin/env bash
# Start-up time of the game binary: from exec to the end of its first gameplay frame (a headless
# run that quits after one frame), with a fresh data folder each time (cold: the navigation bake
# runs) and with one kept folder (warm: the bake comes from its disk cache). Prints p50 and p99 in
# milliseconds. Pin it like the window benchmark: taskset -c 0,1 bench/cold_start.sh build/mechshift
#
#   bench/cold_start.sh [BINARY] [RUNS]
set -euo pipefail
bin=${1:-build/mechshift}
runs=${2:-15}
[[ -x $bin ]] || { echo "cold_start.sh: no game binary at $bin (build the mechshift target)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

one_run() {  # data folder -> milliseconds
  local t0 t1
  t0=$(date +%s%N)
  "$bin" --headless --unpaced --scene 1 --quit-after 0.001 --data-dir "$1" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

report() {  # label, then the figures
  local label=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v label="$label" '
    { v[NR] = $1 }
    END {
      p50 = v[int((NR + 1) / 2)]; i99 = int(NR * 0.99 + 0.999); if (i99 > NR) i99 = NR
      printf "%-5s start to first frame: p50 %d ms, p99 %d ms over %d runs\n", label, p50, v[i99], NR
    }'
}

cold=() warm=()
mkdir -p "$scratch/warm"
one_run "$scratch/warm" >/dev/null  # fills the bake cache
for ((i = 0; i < runs; i++)); do
  mkdir "$scratch/cold$i"
  cold+=("$(one_run "$scratch/cold$i")")
  warm+=("$(one_run "$scratch/warm")")
done
report cold "${cold[@]}"
report warm "${warm[@]}"
