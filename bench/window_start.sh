#!/usr/bin/env bash
# A window's start: from exec to the first frame drawn in a 1280x720 window under Xvfb, as the game
# logs it ("First frame drawn after N ms (window)"; the X server's own start is not in it), with a
# fresh data folder each run (cold) and with one kept folder (warm). llvmpipe on two threads, like
# the frame benchmark. Prints p50 and p99. Pin it: taskset -c 6,7 bench/window_start.sh build/mechshift
#
#   bench/window_start.sh [BINARY] [RUNS] [SCENE]
set -euo pipefail
bin=${1:-build/mechshift}
runs=${2:-9}
scene=${3:-1}
[[ -x $bin ]] || { echo "window_start.sh: no game binary at $bin (build the mechshift target)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_start.sh: needs xvfb-run (package xvfb)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

one_run() {  # data folder -> the logged milliseconds, or nothing
  LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --scene "$scene" --bench-frames 1 --bench-warmup 0 --data-dir "$1" >/dev/null 2>&1 || true
  sed -n 's/.*First frame drawn after \([0-9]*\) ms (window).*/\1/p' "$1/mechshift.log" 2>/dev/null | tail -1
}

report() {  # label, then the figures
  local label=$1
  shift
  printf '%s\n' "$@" | { grep . || true; } | sort -n | awk -v label="$label" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { printf "%-5s window start: no figure logged (an older binary, or no window)\n", label; exit }
      p50 = v[int((NR + 1) / 2)]; i99 = int(NR * 0.99 + 0.999); if (i99 > NR) i99 = NR
      printf "%-5s window start to first frame drawn: p50 %d ms, p99 %d ms over %d runs\n", label, p50, v[i99], NR
    }'
}

cold=() warm=()
mkdir -p "$scratch/warm"
one_run "$scratch/warm" >/dev/null
for ((i = 0; i < runs; i++)); do
  mkdir "$scratch/cold$i"
  cold+=("$(one_run "$scratch/cold$i")")
  warm+=("$(one_run "$scratch/warm")")
done
report cold "${cold[@]}"
report warm "${warm[@]}"
