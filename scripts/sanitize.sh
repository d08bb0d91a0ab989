#!/usr/bin/env bash
# Runs the whole default test suite in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# failing on any report. Not part of the suite itself; run it after a change to the runtime.
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R test_store
# Builds in build/asan (shared with scripts/soak.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MECH_ASAN_BUILD:-$root/build/asan}"
"$root/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMECH_SANITIZE=ON -DMECH_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${MECH_JOBS:-4}"
# Leaks are reported too; a report fails the test that made it.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
cd "$build"
ctest -j "${MECH_TEST_JOBS:-6}" --timeout 1800 --output-on-failure "$@"
