#!/usr/bin/env bash
# Every program and library of the Debian packages, unpacked together
# anywhere, finds the kit's own libraries through its run path (no
# LD_LIBRARY_PATH, no system install), and the rest on the system: the device
# utility finds the simulated TQR7300 in its private folder, the programs
# libTQR7300_CAN.so.1.
#   deb_programs_test.sh DEB...
set -euo pipefail
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }

work=$(mktemp -d /tmp/tqr7300-deb-programs.XXXXXX)
trap 'rm -rf "$work"' EXIT
for deb in "$@"; do
  [ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }
  dpkg-deb -x "$deb" "$work/stage"
done

failures=0 checked=0
while IFS= read -r file; do
  head -c 4 "$file" | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  out=$(env -u LD_LIBRARY_PATH ldd "$file" 2>&1)
  if echo "$out" | grep -q "not found"; then
    echo "${file#"$work/stage"}: $(echo "$out" | grep "not found" | xargs)" >&2
    failures=$((failures + 1))
  fi
  # The kit's libraries must come from the unpacked tree itself.
  for lib in $(echo "$out" | awk '/libTQR7300/ {print $3}'); do
    case $(realpath "$lib") in
      "$work/stage"/*) ;;
      *) echo "${file#"$work/stage"} loads $lib from outside the package" >&2; failures=$((failures + 1)) ;;
    esac
  done
done < <(find "$work/stage" -type f)
[ "$checked" -gt 0 ] || { echo "no program or library in the package" >&2; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "$checked programs and libraries resolve every library they need"
