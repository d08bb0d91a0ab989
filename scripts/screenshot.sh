#!/usr/bin/env bash
# Takes a screenshot of the game under a virtual display, so that anyone can look at it without
# playing:  scripts/screenshot.sh [shot.png] [frames] [scene]
# Set MECH_BINARY to take it with another binary that knows the same flags (build/render_demo).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-shot.png}"
frames="${2:-120}"
scene=()
if [ $# -ge 3 ]; then scene=(--scene "$3"); fi
binary="${MECH_BINARY:-$root/build/mechshift}"
if [ ! -x "$binary" ]; then
  echo "no $binary: build first (scripts/build.sh)" >&2
  exit 1
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --screenshot "$out" --frames "$frames" "${scene[@]}"
echo "wrote $out"
