#!/usr/bin/env bash
# Builds the native tests with the compiler's sanitizers and runs them:
#   build/asan   AddressSanitizer + UndefinedBehaviorSanitizer (unit, integration)
#   build/tsan   ThreadSanitizer (unit, integration)
# Any report fails the test that made it, and so this script.
#   scripts/sanitize.sh [address|thread] [ctest arguments]
# Without a sanitizer name both builds run, the address one first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TQR_JOBS:-$(nproc)}

# The parts whose tests run here: the programs' windows and the Windows build
# are left to the ordinary build, and benchmarks are not built at all.
components="can_library;common;dialog_kit;device_control;can_utility;device_utility;can_adapter;integration"
excluded_labels="gui|windows|fuzz"

# A report ends the process with a failing exit code; leaked threads and
# races count as much as memory faults.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

run_build() {
  local sanitizer=$1 folder=$2
  shift 2
  local build="$root/build/$folder" started=$SECONDS
  # -O1 keeps the instrumented code quick to build and to run while the
  # reports still point at the right lines. Tests are listed when ctest
  # runs, not at build time, so the build does not start every test program.
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DTQR_SANITIZE="$sanitizer" -DTQR_COMPONENTS="$components" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
  cmake --build "$build" -j "$jobs"
  local built=$SECONDS
  (cd "$build" && ctest --output-on-failure --no-tests=error --timeout 600 -j "${TQR_TEST_JOBS:-2}" -LE "$excluded_labels" "$@")
  echo "sanitize.sh: $folder built in $((built - started)) s, tests ran in $((SECONDS - built)) s"
}

which=${1:-both}
case "$which" in
  address|thread) shift ;;
  both) ;;
  *) which=both ;;
esac
if [ "$which" = both ] || [ "$which" = address ]; then
  run_build address asan "$@"
fi
if [ "$which" = both ] || [ "$which" = thread ]; then
  run_build thread tsan "$@"
fi
