#!/usr/bin/env bash
# One command to test: installs what is missing, builds, and runs the whole test suite through CTest.
# The long soak run is left out here (ctest -L soak runs it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$root/build"
ctest --output-on-failure -j "$jobs" -LE soak --timeout 600
