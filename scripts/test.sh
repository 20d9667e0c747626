#!/usr/bin/env bash
# Sets up a fresh machine, builds both builds and runs every test: the code
# format check, ctest in build/native (unit, integration, gui, windows,
# python, packaging), the sanitizer builds and the fuzzing build.
# Extra arguments go to ctest and run only that ctest selection, e.g.
#   scripts/test.sh -L unit
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check_format.sh"
"$root/scripts/build.sh"
cd "$root/build/native"
ctest --output-on-failure --timeout 600 -j "${TQR_TEST_JOBS:-2}" "$@"
[ $# -eq 0 ] || exit 0
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"
