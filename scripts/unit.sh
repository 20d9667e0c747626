#!/usr/bin/env bash
# The fast inner loop: builds only what the native unit tests run and runs
# them, in build/native; no set-up, no format check, no Windows build.
#   scripts/unit.sh                  every unit test
#   scripts/unit.sh -R Tracker       extra arguments go to ctest
# The test programs are the ones ctest knows from the last build of
# build/native; the first run (or one after a new test program was added)
# builds everything in build/native once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/native"
jobs=${TQR_JOBS:-$(nproc)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTQR_WINDOWS_BIN="$root/build/windows/bin" >/dev/null
fi

# The programs behind the unit tests, by target name (their file names).
mapfile -t targets < <(ctest --test-dir "$build" -N -L unit --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, sys
try:
    tests = json.load(sys.stdin).get("tests", [])
except ValueError:
    tests = []
names = {os.path.splitext(os.path.basename(t["command"][0]))[0] for t in tests if t.get("command")}
print("\n".join(sorted(names)))
')

if [ ${#targets[@]} -eq 0 ] || [ -z "${targets[0]}" ]; then
  cmake --build "$build" -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi
ctest --test-dir "$build" -L unit -j "$jobs" --output-on-failure "$@"
