#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format and exits 1 if there is one; changes nothing.
# Checks src/, tests/, bench/, tools/ and fuzz/ (git's tracked files), or the files given.
#   scripts/check-format.sh [FILE...]
#   fix one file: clang-format -i FILE; only your changed lines: git clang-format main
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format is not installed" >&2
  exit 2
fi
if [[ $# -gt 0 ]]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*' 'tests/*' 'bench/*' 'tools/*' 'fuzz/*' |
                       grep -E '\.(h|hpp|cpp|cc|inl)$' | grep -v '^tests/data/')
fi
differ=0
for file in "${files[@]}"; do
  if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "$file"
    differ=$((differ + 1))
  fi
done
if [[ $differ -gt 0 ]]; then
  echo "check-format: $differ of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
