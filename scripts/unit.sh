#!/usr/bin/env bash
# The fast inner loop: builds only the programs behind the native unit tests
# (ctest label unit) in build/native and runs each of them once, in the
# folder and with the environment ctest gives its tests; no set-up, no
# format check, no Windows build, no start of a process per test.
#   scripts/unit.sh                                 every unit test
#   scripts/unit.sh --gtest_filter='*Tracker*'      arguments go to every program
# The programs are the ones ctest knows from the last build of build/native;
# the first run (and the first after a new test program was added) builds
# all of build/native once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/native"
jobs=${TQR_JOBS:-$(nproc)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTQR_WINDOWS_BIN="$root/build/windows/bin" >/dev/null
fi

# One line per program: target name, program, working folder, environment
# (tab-separated; the environment as NAME=value entries separated by \x1f).
programs() {
  ctest --test-dir "$build" -N -L unit --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, sys
try:
    tests = json.load(sys.stdin).get("tests", [])
except ValueError:
    tests = []
seen = {}
for test in tests:
    program = test.get("command", [None])[0]
    if not program or program in seen:
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    seen[program] = (props.get("WORKING_DIRECTORY", "."), "\x1f".join(props.get("ENVIRONMENT", [])))
for program, (folder, env) in sorted(seen.items()):
    name = os.path.splitext(os.path.basename(program))[0]
    print("\t".join([name, program, folder, env]))
'
}

mapfile -t lines < <(programs)
if [ ${#lines[@]} -eq 0 ]; then
  cmake --build "$build" -j "$jobs"
  mapfile -t lines < <(programs)
else
  targets=()
  for line in "${lines[@]}"; do targets+=("${line%%$'\t'*}"); done
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi

failed=0
for line in "${lines[@]}"; do
  IFS=$'\t' read -r name program folder env <<<"$line"
  IFS=$'\x1f' read -r -a vars <<<"$env"
  printf '%-28s ' "$name"
  if (cd "$folder" && env "${vars[@]}" "$program" --gtest_brief=1 "$@" >"$build/unit-$name.log" 2>&1); then
    tail -n 1 "$build/unit-$name.log"
  else
    failed=1
    echo "FAILED (build/native/unit-$name.log):"
    grep -E '^\[  FAILED  \]|Failure' "$build/unit-$name.log" | head -20 || true
  fi
done
exit $failed
