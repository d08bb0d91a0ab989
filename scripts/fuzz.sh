#!/usr/bin/env bash
# Fuzzes the levels loader and the automation driver's command line with libFuzzer (clang), each
# for a bounded time, under AddressSanitizer and UBSan. Not part of the test suite.
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
# Builds in build/fuzz; keeps the growing corpus in build/fuzz/corpus/TARGET and any crashing input
# in build/fuzz/findings/TARGET. Exits non-zero when a target found a crash.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="$root/build/fuzz"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMECH_FUZZ=ON -DMECH_SANITIZE=ON -DMECH_BUILD_TESTS=OFF -DMECH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${MECH_JOBS:-4}" --target level_loader_fuzz automation_line_fuzz

# Seeds: the shipped levels, and every command of the automation scripts, one per file.
seed="$build/seeds"
rm -rf "$seed"
mkdir -p "$seed/level_loader_fuzz" "$seed/automation_line_fuzz"
cp "$root"/data/levels.json "$root"/tests/data/*.json "$seed/level_loader_fuzz/"
n=0
for script in "$root"/tests/scripts/*.jsonl; do
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    printf '%s' "$line" >"$seed/automation_line_fuzz/line$((n++))"
  done <"$script"
done

export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in level_loader_fuzz automation_line_fuzz; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/$target.log"
  echo "fuzz: $target for $seconds s (log $log)"
  if ! (cd "$findings" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
          -max_len=65536 -print_final_stats=1 "$corpus" "$seed/$target") >"$log" 2>&1; then
    status=1
    echo "fuzz: $target FOUND A CRASH; inputs in $findings" >&2
    grep -m5 -E "ERROR:|runtime error:|==ERROR" "$log" >&2 || true
  fi
  execs=$(grep -m1 "stat::number_of_executed_units" "$log" | awk '{print $2}')
  echo "fuzz: $target ran ${execs:-?} inputs; findings in $findings: $(ls "$findings" | wc -l)"
done
exit "$status"
