#!/usr/bin/env bash
# CPU of the CAN bus utility with its window open on an X server of its own
# and the adapter emulator on the far end: first a silent bus, then the
# emulator's paced flood, which fills the 115,200-baud line (about 540
# reports a second). Each figure is the share of one core over a 10 s window,
# read from /proc (user + system time of the program's process; under Wine
# also of the prefix's wineserver). The library's trace is off in both, as for a
# program started from the desktop, which has no console to trace to.
# Beside them, python-can's curses viewer (can.viewer) in a terminal of 80x24
# (tmux) on python-can's own serial interface, fed the same frames at the
# same rate; only the viewer's process is counted.
#
#   can_utility_cpu.sh --emulator EXE [--native EXE] [--wine EXE] [--viewer]
#                      [--seconds N]
#
# --native: the Linux program (wx); --wine: the Windows program, run with
# wine in a fresh prefix whose COM3 is the emulator; --viewer: can.viewer
# (skipped where python-can or tmux is missing). Any of them.
set -euo pipefail

emulator="" native="" windows="" viewer="" seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --emulator) emulator=$2; shift 2 ;;
    --native) native=$2; shift 2 ;;
    --wine) windows=$2; shift 2 ;;
    --viewer) viewer=1; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "can_utility_cpu.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$emulator" ] || { echo "can_utility_cpu.sh: --emulator EXE is needed" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
ticks_per_second=$(getconf CLK_TCK)
settle=3  # start-up, and the flood reaching its pace, before a window

work=$(mktemp -d /tmp/tqr7300-utility-cpu.XXXXXX)
tmux_socket="tqr7300-bench-$$"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$viewer" ]; then tmux -L "$tmux_socket" kill-server >/dev/null 2>&1 || true; fi
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "can_utility_cpu.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# user + system clock ticks of the given processes so far
ticks_of() {
  local total=0 p fields
  for p in "$@"; do
    # Fields after the command name (which may hold blanks): utime is the
    # 12th, stime the 13th of them.
    fields=$(sed 's/^.*) //' "/proc/$p/stat" 2>/dev/null) || continue
    set -- $fields
    total=$((total + ${12} + ${13}))
  done
  echo "$total"
}

# Percent of one core used over $seconds seconds by the processes "$@"
# together, then by each (in parentheses) when there are several.
cpu_percent() {
  local before=() after=() t0 t1 p i
  for p in "$@"; do before+=("$(ticks_of "$p")"); done
  t0=$(date +%s.%N)
  sleep "$seconds"
  for p in "$@"; do after+=("$(ticks_of "$p")"); done
  t1=$(date +%s.%N)
  for i in "${!before[@]}"; do echo "${after[$i]} - ${before[$i]}"; done |
    awk -v hz="$ticks_per_second" -v t0="$t0" -v t1="$t1" -v n=$# '
      { d[NR] = $1 - $3; total += d[NR] }
      END {
        printf "%.2f", 100 * total / hz / (t1 - t0)
        if (n > 1) {
          printf " ("; for (i = 1; i <= n; ++i) printf "%s%.2f", (i > 1 ? " + " : ""), 100 * d[i] / hz / (t1 - t0); printf ")"
        }
      }'
}

start_emulator() {
  local link=$1
  rm -f "$work/control"
  "$emulator" --link "$link" --no-traffic --control "$work/control" >"$work/emulator.log" 2>&1 &
  feed_pid=$!
  pids+=($feed_pid)
  for _ in $(seq 100); do [ -L "$link" ] && [ -p "$work/control" ] && return 0; sleep 0.05; done
  echo "can_utility_cpu.sh: the emulator did not start:" >&2
  cat "$work/emulator.log" >&2
  exit 1
}

# The emulator's traffic: its paced flood, and its end.
emulator_flood() { echo "flood 100000" >"$work/control"; }
emulator_quit() { echo "quit" >"$work/control"; }

# Prints "silent busy" for the processes that `find_processes` names; the
# far end's process `$feed_pid` is started by `start_traffic`, stopped by
# `stop_traffic`.
measure() {
  local name=$1 find_processes=$2 start_traffic=${3:-emulator_flood} stop_traffic=${4:-emulator_quit}
  local procs silent busy
  sleep "$settle"
  procs=$($find_processes)
  procs=$(echo $procs)
  [ -n "$procs" ] || { echo "can_utility_cpu.sh: $name did not start" >&2; exit 1; }
  silent=$(cpu_percent $procs)
  $start_traffic
  sleep "$settle"
  # The bytes the far end wrote meanwhile show that the flood filled the
  # line (115,200 baud carry at most 11,520 bytes/s), even on a busy machine.
  local written0 written1 t0 t1
  written0=$(awk '/^wchar/ { print $2 }' "/proc/$feed_pid/io")
  t0=$(date +%s.%N)
  busy=$(cpu_percent $procs)
  written1=$(awk '/^wchar/ { print $2 }' "/proc/$feed_pid/io")
  t1=$(date +%s.%N)
  $stop_traffic
  line_rate=$(awk -v d=$((written1 - written0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.0f", d / (t1 - t0) }')
  printf '%s, silent bus: %s %% CPU\n' "$name" "$silent"
  printf '%s, about 540 reports/s: %s %% CPU (line: %s bytes/s)\n' "$name" "$busy" "$line_rate"
}

if [ -n "$native" ]; then
  start_emulator "$work/ttyCAN"
  TQR7300_CAN_PORT="$work/ttyCAN" TQR7300_CAN_TRACE=off "$native" >/dev/null 2>&1 &
  utility=$!
  pids+=($utility)
  native_processes() { echo "$utility"; }
  measure "CAN utility (native)" native_processes
  kill "$utility" 2>/dev/null || true
fi

if [ -n "$windows" ]; then
  template="$root/build/bench-wine-template"
  "$root/scripts/wine/make_prefix.sh" "$template"
  cp -a "$template" "$work/prefix"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
  start_emulator "$WINEPREFIX/dosdevices/com3"
  TQR7300_CAN_TRACE=off wine "$windows" >/dev/null 2>&1 &
  pids+=($!)
  # This prefix's processes: the program and its wineserver (other Wine
  # prefixes on the machine have wineservers of their own).
  wine_processes() {
    local p
    for p in $(pgrep -f 'TQR7300_CAN_Utility\.exe') $(pgrep -x 'wineserver(64)?'); do
      if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        echo "$p"
      fi
    done
  }
  measure "CAN utility, Windows build under Wine (program + wineserver)" wine_processes
fi

if [ -n "$viewer" ]; then
  if ! /usr/bin/python3 -c 'import can, serial' 2>/dev/null || ! command -v tmux >/dev/null; then
    echo "python-can's can.viewer: python-can, pyserial or tmux is missing; skipped"
  else
    # As many frames a second as the emulator's flood puts through the line.
    /usr/bin/python3 "$root/bench/python_can_serial_feed.py" --link "$work/ttyViewer" --rate 540 \
      >"$work/feed.log" 2>&1 &
    feed_pid=$!
    pids+=($feed_pid)
    for _ in $(seq 100); do [ -L "$work/ttyViewer" ] && break; sleep 0.05; done
    tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 24 \
      "exec /usr/bin/python3 -m can.viewer -i serial -c $work/ttyViewer"
    viewer_processes() { tmux -L "$tmux_socket" list-panes -F '#{pane_pid}' 2>/dev/null; }
    feed_start() { kill -USR1 "$feed_pid"; }
    feed_stop() { kill -TERM "$feed_pid"; }
    measure "python-can's can.viewer (serial interface, tmux 80x24)" viewer_processes feed_start feed_stop
  fi
fi
