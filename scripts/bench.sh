#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures.
#   scripts/bench.sh [--quick]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/build/native/bin/can_library_figures" "$@"
"$root/build/native/bin/can_library_soak" "$@"
"$root/build/native/bin/can_codec_benchmark" --benchmark_min_time=0.2
