#!/usr/bin/env bash
# Creates a Wine prefix to copy for each Windows test run (wineboot takes
# about 10 s, a copy about 2 s). Idempotent: a finished prefix has a stamp.
#   make_prefix.sh DIR [--desktop]
# --desktop keeps windows managed, for a user's desktop with a window manager;
# test prefixes run under Xvfb without one.
set -euo pipefail
dir=$1
desktop=${2:-}
[ -f "$dir/.tqr7300-ready" ] && exit 0
rm -rf "$dir"
mkdir -p "$dir"
export WINEPREFIX=$dir WINEDEBUG=-all WINEARCH=win64
unset DISPLAY
wineboot -i >/dev/null 2>&1
# No window manager under Xvfb: unmanaged windows avoid a 2 s wait on every
# hide, and a crash ends the process instead of waiting behind a dialog.
if [ "$desktop" != --desktop ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
touch "$dir/.tqr7300-ready"
