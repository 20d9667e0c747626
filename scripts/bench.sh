#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures.
#   scripts/bench.sh [--quick]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/build/native/bin/can_library_figures" "$@"
"$root/build/native/bin/can_library_soak" "$@"
"$root/build/native/bin/multi_adapter_figures" "$@"
"$root/build/native/bin/can_codec_benchmark" --benchmark_min_time=0.2
# The same figures for the Windows build under Wine, one run per figure with
# the emulator on COM3 started with that figure's options.
windows_figures="$root/build/windows/bin/can_library_figures.exe"
if [ -x "$windows_figures" ] && command -v wine >/dev/null; then
  echo "--- the Windows build under Wine ---"
  "$root/build/native/bin/can_library_figures" --list | while IFS=$'\t' read -r figure options; do
    emulator_args=()
    for option in $options; do emulator_args+=(--emulator-arg "$option"); done
    # Standard error is shown only when a run fails: after the flood, Wine's
    # server lists all its objects there on the way out.
    errors=$(mktemp)
    "$root/scripts/wine/run.sh" --template "$root/build/bench-wine-template" \
      --emulator "$root/build/native/bin/tqr7300_can_adapter_emulator" "${emulator_args[@]}" \
      -- "$windows_figures" --figure "$figure" "$@" </dev/null 2>"$errors" || { tail -n 20 "$errors" >&2; rm -f "$errors"; exit 1; }
    rm -f "$errors"
  done
fi
# python-can's own serial interface on a pty with an echo process: the peer
# figures beside the library's (skipped where python-can is missing).
/usr/bin/python3 "$root/bench/python_can_peers.py" "$@"
# The slcan bridge (tqr7300-can slcan): the latency it adds from a report on
# the adapter's line to its line on the pty, and python-can's own slcan
# interface receiving through it at the line's rate, with the bridge's CPU.
"$root/build/native/bin/slcan_bridge_latency" "$@"
/usr/bin/python3 "$root/bench/slcan_bridge_figures.py" "$root/build/native/bin/tqr7300-can" \
  "$root/build/native/bin/tqr7300_can_adapter_emulator" "$@"
# The CAN bus utility's CPU, native and the Windows build under Wine, and
# python-can's can.viewer in a terminal beside them.
utility_seconds=10
case " $* " in *" --quick "*) utility_seconds=3 ;; esac
"$root/bench/can_utility_cpu.sh" --seconds "$utility_seconds" \
  --emulator "$root/build/native/bin/tqr7300_can_adapter_emulator" \
  --native "$root/build/native/bin/TQR7300_CAN_Utility" \
  --wine "$root/build/windows/bin/TQR7300_CAN_Utility.exe" --viewer
