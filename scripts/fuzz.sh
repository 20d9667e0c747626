#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in build/fuzz and runs them: each
# over its seed corpus, then for a few seconds of fuzzing (ctest label fuzz).
#   scripts/fuzz.sh [ctest arguments]
# TQR_FUZZ_SECONDS sets the length of each fuzzing run (default 10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TQR_JOBS:-$(nproc)}

cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTQR_FUZZ=ON \
  -DTQR_FUZZ_SECONDS="${TQR_FUZZ_SECONDS:-10}" \
  -DTQR_COMPONENTS="can_library;common;can_adapter;device_control" >/dev/null
cmake --build "$root/build/fuzz" --target fuzz_targets -j "$jobs"
cd "$root/build/fuzz"
ctest --output-on-failure -L fuzz -j "${TQR_TEST_JOBS:-2}" "$@"
