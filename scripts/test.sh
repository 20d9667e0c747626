#!/usr/bin/env bash
# Sets up a fresh machine, builds both builds and runs every test (unit,
# integration, gui and the Windows build under Wine). Extra arguments go to
# ctest, e.g. scripts/test.sh -L unit
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/native"
ctest --output-on-failure --timeout 600 -j "${TQR_TEST_JOBS:-2}" "$@"
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"
