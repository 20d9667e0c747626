#!/usr/bin/env bash
# The python-can interface from the Debian packages without installing them:
# the library, python and tools packages are unpacked with dpkg-deb -x into
# an empty staging root and
# Debian's python3 (with python3-can) is pointed at it through PYTHONPATH and
# LD_LIBRARY_PATH, as an installed package is found in /usr/lib/python3 and
# /usr/lib/<multiarch>; python_loopback.py then sends and receives through
# can.Bus(interface="tqr7300") against the tools package's adapter emulator.
#   deb_python_test.sh PYTHON DEB...
# Exit 77 (skipped) when dpkg-deb, python3 or python3-can is absent.
set -euo pipefail
python=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
[ -x "$python" ] || { echo "SKIP: $python is not installed"; exit 77; }
"$python" -c "import can" 2>/dev/null || { echo "SKIP: python3-can is not installed"; exit 77; }

# shellcheck source-path=SCRIPTDIR source=unpacked_emulator.sh
. "$here/unpacked_emulator.sh"
unpack_debs tqr7300-deb-python "$@"
start_unpacked_emulator "$stage" "$work/ttyCAN" "$work/emulator.log"

libdir=$(dirname "$(find "$stage/usr/lib" -name 'libTQR7300_CAN.so.*' -print -quit)")
# -s: no user site folder; the library path variable of a build is not wanted.
env -u TQR7300_CAN_LIBRARY -u VIRTUAL_ENV PYTHONDONTWRITEBYTECODE=1 \
  PYTHONPATH="$stage/usr/lib/python3/dist-packages" LD_LIBRARY_PATH="$libdir" \
  "$python" -s "$here/python_loopback.py" "$stage" "$work/ttyCAN"
