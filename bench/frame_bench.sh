#!/usr/bin/env bash
# The windowed frame benchmark: the gameplay level with its default soldiers, played by the bot,
# in a 1280x720 window under a virtual display, pinned to two cores with Mesa's software
# rasteriser on two threads. Prints each run's line and the medians over the runs.
#   bench/frame_bench.sh [runs] [frames] [extra mechshift options...]
# MECH_BINARY picks another binary; MECH_BENCH_CORES another core list (default 0,1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
frames="${2:-600}"
shift $(($# < 2 ? $# : 2))
binary="${MECH_BINARY:-$root/build/mechshift}"
cores="${MECH_BENCH_CORES:-0,1}"
if [ ! -x "$binary" ]; then
  echo "no $binary: build first (scripts/build.sh)" >&2
  exit 1
fi
lines=()
for ((run = 1; run <= runs; run++)); do
  data="$(mktemp -d)"
  line="$(LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" --data-dir "$data" --scene 1 --autoplay --seed 1 --bench-frames "$frames" "$@" 2>/dev/null |
    grep '^frame benchmark:' || true)"
  rm -rf "$data"
  if [ -z "$line" ]; then
    echo "run $run printed no figures" >&2
    exit 1
  fi
  echo "$line"
  lines+=("$line")
done
printf '%s\n' "${lines[@]}" | awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    for (i = 1; i <= NF; i++) {
      if ($i == "p50") p50[NR] = $(i + 1)
      if ($i == "p99") p99[NR] = $(i + 1)
      if ($i ~ /^fps;?$/) fps[NR] = $(i - 1)
      if ($i == "CPU") cpu[NR] = $(i + 1)
      if ($i == "thread") main[NR] = $(i + 1)
    }
  }
  END {
    printf "median of %d runs: p50 %.2f ms, p99 %.2f ms, %.1f fps", NR, median(p50, NR), median(p99, NR), median(fps, NR)
    if (length(cpu) == NR) printf "; CPU %.1f ms a frame, main thread %.1f ms", median(cpu, NR), median(main, NR)
    printf "\n"
  }'
