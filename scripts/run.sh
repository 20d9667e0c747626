#!/usr/bin/env bash
# Sets up a fresh machine, builds both builds and runs the main job against
# the simulated hardware:
#   scripts/run.sh                  the CAN bus utility with the adapter emulator
#   scripts/run.sh can-utility      the same
#   scripts/run.sh device-utility   the device utility with the simulated device library
#   scripts/run.sh can-example      the small CAN example host, in the terminal
#   scripts/run.sh --wine [what]    the Windows build of a utility under Wine instead
# The utilities are native Linux programs on your display ($DISPLAY); the
# emulator answers on a pseudo-terminal that TQR7300_CAN_PORT names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/run.sh [--wine] [can-utility|device-utility|can-example]"
wine_way=no
if [ "${1:-}" = --wine ]; then
  wine_way=yes
  shift
fi
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
esac
what=${1:-can-utility}

case $what in
  can-utility|device-utility|can-example) ;;
  *) echo "scripts/run.sh: unknown program '$what'" >&2; echo "$usage" >&2; exit 2 ;;
esac
if [ "$what" != can-example ] && [ -z "${DISPLAY:-}" ]; then
  echo "scripts/run.sh $what: no display. The utility is a desktop program and needs an X display" >&2
  echo "(set DISPLAY, or start one: xvfb-run -a scripts/run.sh $what). 'scripts/run.sh can-example'" >&2
  echo "runs the library's example host in the terminal instead." >&2
  exit 1
fi

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/native/bin"
winbin="$root/build/windows/bin"

work=$(mktemp -d /tmp/tqr7300-run.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The adapter emulator: a pseudo-terminal with simulated bus traffic,
# reached through a link (TQR7300_CAN_PORT, or COM3 of the Wine prefix).
start_emulator() {
  local link=$1; shift
  "$bin/tqr7300_can_adapter_emulator" --link "$link" "$@" >"$work/emulator.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -L "$link" ] && return 0; sleep 0.05; done
  echo "The adapter emulator did not start:" >&2
  cat "$work/emulator.log" >&2
  exit 1
}

# A Wine prefix of the user's, kept between runs.
wine_prefix() {
  export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/tqr7300/wine-prefix" WINEDEBUG=-all WINEARCH=win64
  "$root/scripts/wine/make_prefix.sh" "$WINEPREFIX" --desktop
}

case $what-$wine_way in
  can-example-*)
    start_emulator "$work/ttyCAN" --loopback
    TQR7300_CAN_PORT="$work/ttyCAN" "$bin/can_example_host"
    ;;
  can-utility-no)
    start_emulator "$work/ttyCAN" --loopback
    echo "TQR7300_CAN_Utility is running on the adapter emulator ($work/ttyCAN); close its window to end."
    TQR7300_CAN_PORT="$work/ttyCAN" "$bin/TQR7300_CAN_Utility"
    ;;
  device-utility-no)
    echo "TQR7300_Utility is running with the simulated device library; close its window to end."
    "$bin/TQR7300_Utility"
    ;;
  can-utility-yes)
    wine_prefix
    start_emulator "$WINEPREFIX/dosdevices/com3" --loopback
    echo "TQR7300_CAN_Utility is running on COM3 = the adapter emulator; close its window to end."
    wine "$winbin/TQR7300_CAN_Utility.exe"
    ;;
  device-utility-yes)
    wine_prefix
    echo "TQR7300_Utility is running with the simulated device library; close its window to end."
    wine "$winbin/TQR7300_Utility.exe"
    ;;
esac
