#!/usr/bin/env bash
# The platform layer (src/platform) knows nothing of the game: no file under it includes a header
# from a game folder (every other folder of src/, and the game's folders named below even before
# they exist). Prints each offending line as FILE:LINE and exits 1 if there is one.
#   scripts/check-layering.sh [SRC_DIR]     (default: the repository's src/)
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
if [[ ! -d "$src/platform" ]]; then
  echo "check-layering: no platform folder under $src" >&2
  exit 2
fi

game=(foundation gameplay player world menu ads rewards ui_motion content app)
for dir in "$src"/*/; do
  name="$(basename "$dir")"
  [[ "$name" == platform ]] || game+=("$name")
done
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(printf '%s\n' "${game[@]}" | sort -u | paste -sd '|'))/"

cd "$src"
found="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' "$pattern" platform | sort || true)"
if [[ -n "$found" ]]; then
  while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    number="${rest%%:*}"
    header="$(sed -E 's/^[^"<]*["<]([^">]*)[">].*/\1/' <<<"${rest#*:}")"
    echo "$file:$number: includes game header $header"
  done <<<"$found"
  echo "check-layering: src/platform must not include game headers; move the code or add a hook" >&2
  exit 1
fi
echo "check-layering: no game header included under $src/platform"
