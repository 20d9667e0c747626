#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), so that tests run in
# parallel never share or race for a display: Xvfb picks a free display
# number itself and reports it (-displayfd). -noreset: the server otherwise
# resets whenever its last client leaves, and a program connecting during
# that reset (on a loaded machine, often the first one) cannot open it.
#   with_display.sh COMMAND [ARGS...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: with_display.sh COMMAND [ARGS...]" >&2
  exit 2
fi
work=$(mktemp -d /tmp/tqr7300-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "with_display.sh: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit $status
