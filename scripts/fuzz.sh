#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in build/fuzz and runs them: each
# over its seed corpus, then for a few seconds of fuzzing (ctest label fuzz).
#   scripts/fuzz.sh [ctest arguments]
# TQR_FUZZ_SECONDS sets the length of each fuzzing run (default 10).
#   scripts/fuzz.sh --coverage [corpus folder]
# instead builds the library's fuzz target with Clang's source coverage in
# build/fuzz-coverage, runs it over the corpus (default: the seeds) and
# prints the line coverage of the frame reader, codec and receiver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TQR_JOBS:-$(nproc)}

if [ "${1:-}" = "--coverage" ]; then
  corpus=$(cd "${2:-$root/tests/fuzz/corpus/library_port_fuzz}" && pwd)
  build="$root/build/fuzz-coverage"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTQR_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DTQR_COMPONENTS="can_library;common;can_adapter;device_control" >/dev/null
  cmake --build "$build" --target library_port_fuzz -j "$jobs"
  rm -f "$build"/library_port_fuzz.*.profraw
  LLVM_PROFILE_FILE="$build/library_port_fuzz.%p.profraw" \
    "$build/bin/library_port_fuzz" -runs=0 "$corpus" 2>&1 | tail -n 1
  llvm-profdata-14 merge -sparse "$build"/library_port_fuzz.*.profraw -o "$build/library_port_fuzz.profdata"
  llvm-cov-14 report "$build/bin/library_port_fuzz" -instr-profile="$build/library_port_fuzz.profdata" \
    "$root/can_library/frame_reader.cpp" "$root/can_library/frame_codec.cpp" "$root/can_library/receiver.cpp" \
    "$root/can_library/request_cycle.cpp" "$root/can_library/receive_store.cpp" \
    "$root/can_library/store_operations.cpp" "$root/can_library/receive_functions.cpp"
  exit 0
fi

cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTQR_FUZZ=ON \
  -DTQR_FUZZ_SECONDS="${TQR_FUZZ_SECONDS:-10}" \
  -DTQR_COMPONENTS="can_library;common;can_adapter;device_control" >/dev/null
cmake --build "$root/build/fuzz" --target fuzz_targets -j "$jobs"
cd "$root/build/fuzz"
ctest --output-on-failure -L fuzz -j "${TQR_TEST_JOBS:-2}" "$@"
