#!/usr/bin/env bash
# Debian's package checker on every package at its default level: no error
# and no warning. An override is only taken from the package itself
# (packaging/debian/<package>.lintian-overrides, each with a one-line reason).
#   deb_lintian_test.sh DEB...
# Exit 77 (skipped) when lintian is absent.
set -euo pipefail
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
for deb in "$@"; do
  [ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }
done

out=$(mktemp /tmp/tqr7300-lintian.XXXXXX)
trap 'rm -f "$out"' EXIT
# --fail-on none: the verdict is this script's, from the tags printed.
lintian --fail-on none --show-overrides "$@" >"$out" 2>&1
cat "$out"
problems=$(grep -cE '^[EW]: ' "$out" || true)
if [ "$problems" -ne 0 ]; then
  echo "lintian: $problems error(s) or warning(s) in $# packages" >&2
  exit 1
fi
echo "lintian: no error and no warning in $# packages ($(grep -c '^O: ' "$out" || true) overridden tags listed above)"
