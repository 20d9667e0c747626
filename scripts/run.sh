#!/usr/bin/env bash
# Sets up a fresh machine, builds both builds and runs the main job against
# the simulated hardware:
#   scripts/run.sh               the CAN example host against the adapter emulator
#   scripts/run.sh can-example   the same
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-can-example}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/native/bin"

work=$(mktemp -d /tmp/tqr7300-run.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The adapter emulator: a pseudo-terminal with simulated bus traffic, reached
# through a link that the library opens via TQR7300_CAN_PORT.
start_emulator() {
  "$bin/tqr7300_can_adapter_emulator" --link "$work/ttyCAN" "$@" >"$work/emulator.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -L "$work/ttyCAN" ] && return 0; sleep 0.05; done
  echo "The adapter emulator did not start:" >&2
  cat "$work/emulator.log" >&2
  exit 1
}

case $what in
  can-example)
    start_emulator --loopback
    TQR7300_CAN_PORT="$work/ttyCAN" "$bin/can_example_host"
    ;;
  *)
    echo "usage: scripts/run.sh [can-example]" >&2
    exit 2
    ;;
esac
