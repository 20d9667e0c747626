#!/usr/bin/env bash
# Runs one Windows program of the Windows build under Wine in a fresh copy of
# the template prefix, optionally with the adapter emulator on COM3 and with
# an X display for dialogs.
#
#   run.sh --template DIR [--emulator EXE [--emulator-arg ARG]... [--com N]...]
#          [--display] [--artifacts DIR] [--before CMD] [--after CMD] -- PROGRAM.exe [ARGS...]
#
# --com N: one more emulator (same program and arguments) on COMN, N 4 or
#   more, for programs that open several adapters or another port than COM3.
# --before CMD: a shell command run once the fresh prefix exists ($WINEPREFIX
#   is set), before the emulator and the program, e.g. to unpack files into it.
# --after CMD: a shell command run in the same prefix once the program has
#   ended well, while the emulator and the display still run; its failure
#   fails the run.
# --artifacts DIR: a program asks for a screenshot by creating the file
#   <name>.shot-request in the folder $TQR7300_ARTIFACTS (this run's own, so
#   runs in parallel never take each other's requests); the screen is saved
#   as DIR/<name>.png and the request file removed (the program waits for that).
set -euo pipefail

template="" emulator="" display=0 artifacts="" before="" after=""
emulator_args=() more_ports=()
while [ $# -gt 0 ]; do
  case $1 in
    --template) template=$2; shift 2 ;;
    --emulator) emulator=$2; shift 2 ;;
    --emulator-arg) emulator_args+=("$2"); shift 2 ;;
    --com) more_ports+=("$2"); shift 2 ;;
    --display) display=1; shift ;;
    --artifacts) artifacts=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --after) after=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$template" ] && [ $# -ge 1 ] || { echo "usage: run.sh --template DIR ... -- PROGRAM.exe [ARGS]" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
"$here/make_prefix.sh" "$template"

work=$(mktemp -d /tmp/tqr7300-wine.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cp -a "$template" "$work/prefix"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
if [ -n "$before" ]; then
  bash -c "$before" || { echo "run.sh: --before command failed: $before" >&2; exit 1; }
fi

if [ -n "$emulator" ]; then
  for port in 3 "${more_ports[@]}"; do
    log="$work/emulator.log"
    [ "$port" = 3 ] || log="$work/emulator-com$port.log"
    "$emulator" --link "$WINEPREFIX/dosdevices/com$port" "${emulator_args[@]}" >"$log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -L "$WINEPREFIX/dosdevices/com$port" ] && break; sleep 0.05; done
    [ -L "$WINEPREFIX/dosdevices/com$port" ] || { echo "run.sh: the emulator on COM$port did not start:" >&2; cat "$log" >&2; exit 1; }
  done
fi

if [ "$display" = 1 ]; then
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
fi

if [ -n "$artifacts" ]; then
  mkdir -p "$artifacts" "$work/shot-requests"
  export TQR7300_ARTIFACTS="$work/shot-requests"  # the programs reach it as Z:\...
  (
    while true; do
      for req in "$TQR7300_ARTIFACTS"/*.shot-request; do
        [ -e "$req" ] || continue
        name=$(basename "$req" .shot-request)
        import -window root "$artifacts/$name.png" 2>/dev/null || true
        rm -f "$req"
      done
      sleep 0.1
    done
  ) &
  pids+=($!)
fi

set +e
wine "$@"
rc=$?
if [ $rc -eq 0 ] && [ -n "$after" ]; then
  bash -c "$after" || { echo "run.sh: --after command failed: $after" >&2; rc=1; }
fi
set -e
if [ $rc -ne 0 ] && [ -n "$emulator" ]; then
  echo "--- emulator log ---"; tail -n 20 "$work/emulator.log"
fi
exit $rc
