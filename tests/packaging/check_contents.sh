#!/usr/bin/env bash
# Checks a package's files against a list: every path the list names must be
# in the package, and nothing may be there that has no business in a
# product: object files, static archives other than import libraries, test
# programs, CMake's build files, or the absolute path of the tree the
# package was built in (inside any file, text or binary).
#   check_contents.sh PACKAGE(.deb|.zip) LIST BUILD_PATH...
# LIST: one path per line relative to the package's root; # starts a comment.
set -euo pipefail
package=$1 list=$2
shift 2
build_paths=("$@")

work=$(mktemp -d /tmp/tqr7300-contents.XXXXXX)
trap 'rm -rf "$work"' EXIT
case $package in
  *.deb) command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
         dpkg-deb -x "$package" "$work/root" ;;
  *.zip) mkdir "$work/root" && (cd "$work/root" && cmake -E tar xf "$package") ;;
  *) echo "check_contents.sh: not a .deb or .zip: $package" >&2; exit 2 ;;
esac
(cd "$work/root" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/files"

failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }

while IFS= read -r line; do
  path=${line%%#*}
  path=$(echo "$path" | xargs)
  [ -z "$path" ] && continue
  grep -qxF "$path" "$work/files" || fail "missing: $path"
done <"$list"

while IFS= read -r file; do
  case $file in
    *.o|*.obj|*.cpp|*.cc|*CMakeFiles*|*CMakeCache*|*.ninja|*Makefile) fail "build file: $file" ;;
    *.dll.a) ;;
    *.a) fail "static archive: $file" ;;
  esac
  case $(basename "$file") in
    *test*|*Test*|*fuzz*|*bench*) fail "test or benchmark file: $file" ;;
  esac
  # Python byte code is the installing system's to write; the python
  # package loads the installed library, not a copy of its own.
  case $file in
    *.pyc|*__pycache__*) fail "python byte code: $file" ;;
    */dist-packages/*.so*|*/dist-packages/*.dll) fail "library copy in the python package: $file" ;;
  esac
done <"$work/files"

for path in "${build_paths[@]}"; do
  found=$(cd "$work/root" && grep -rlF -- "$path" . || true)
  [ -z "$found" ] || fail "build path $path inside: $found"
done

count=$(wc -l <"$work/files")
if [ "$failures" -ne 0 ]; then
  echo "$(basename "$package"): $failures problem(s) among $count files" >&2
  exit 1
fi
echo "$(basename "$package"): $count files, all $(grep -cv '^\s*\(#\|$\)' "$list") listed ones present, no build leftovers"
