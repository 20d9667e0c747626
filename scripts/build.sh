#!/usr/bin/env bash
# Builds both builds from the same sources:
#   build/native   GCC, Linux (libraries, programs, emulator, tests, benchmarks)
#   build/windows  MinGW-w64 x86_64 (DLLs, programs, Windows test programs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TQR_JOBS:-$(nproc)}

cmake -S "$root" -B "$root/build/windows" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/windows" -j "$jobs"

cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTQR_WINDOWS_BIN="$root/build/windows/bin" >/dev/null
cmake --build "$root/build/native" -j "$jobs"
