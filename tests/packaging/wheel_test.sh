#!/usr/bin/env bash
# The Linux wheel as a python-can user meets it: pip installs it, from the
# file alone (no package index), into a fresh virtual environment that sees
# Debian's python3-can; can.Bus(interface="tqr7300") then runs a loopback
# against the emulator with the library the wheel carries and nothing else
# (no library path variable, no installed kit); pip uninstall leaves the
# environment file for file as it was before the install.
#   wheel_test.sh WHEEL EMULATOR PYTHON
# Exit 77 (skipped) when PYTHON lacks venv or python-can.
set -euo pipefail
wheel=$1 emulator=$2 python=$3
here=$(cd "$(dirname "$0")" && pwd)
"$python" -c "import can, venv, ensurepip" 2>/dev/null || { echo "SKIP: $python lacks python3-can or python3-venv"; exit 77; }
[ -f "$wheel" ] || { echo "no wheel $wheel (run scripts/package.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/tqr7300-wheel.XXXXXX)
emulator_pid=""
trap '[ -z "$emulator_pid" ] || kill "$emulator_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$python" -m venv --system-site-packages "$work/venv"
snapshot() { (cd "$work/venv" && find . -mindepth 1 | sort); }
snapshot >"$work/before"

export PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1
unset TQR7300_CAN_LIBRARY LD_LIBRARY_PATH PYTHONPATH VIRTUAL_ENV
echo "== pip install $(basename "$wheel")"
"$work/venv/bin/python" -m pip install --quiet "$wheel"

"$emulator" --link "$work/ttyCAN" --loopback --no-traffic >"$work/emulator.log" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do [ -L "$work/ttyCAN" ] && break; sleep 0.05; done
[ -L "$work/ttyCAN" ] || { cat "$work/emulator.log" >&2; echo "the emulator did not start" >&2; exit 1; }
version=$(basename "$wheel" | cut -d- -f2)
(cd "$work" && "$work/venv/bin/python" -s "$here/wheel_loopback.py" "$work/venv" "$work/ttyCAN" "$version")
kill "$emulator_pid"; wait "$emulator_pid" 2>/dev/null || true; emulator_pid=""

echo "== pip uninstall"
"$work/venv/bin/python" -m pip uninstall --quiet --yes can-tqr7300
snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after"; then
  echo "pip uninstall left the environment different from before the install (above)" >&2
  exit 1
fi
echo "pip uninstall removed every file the wheel installed"
