#!/usr/bin/env bash
# Fails when a C or C++ file tracked by git is not laid out as .clang-format
# says; --fix rewrites them in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "check_format.sh: clang-format not found (scripts/setup.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  "$fmt" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$fmt" --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -oE '^[^:]+\.(c|cpp|h|hpp):' "$report" | sort -u | sed 's/:$//; s/^/not formatted: /' >&2
  echo "run scripts/check_format.sh --fix" >&2
  exit 1
fi
echo "check_format.sh: ${#files[@]} files formatted"
