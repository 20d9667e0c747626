#!/usr/bin/env bash
# The python-can interface from the Debian package without installing it:
# the package is unpacked with dpkg-deb -x into an empty staging root and
# Debian's python3 (with python3-can) is pointed at it through PYTHONPATH and
# LD_LIBRARY_PATH, as an installed package is found in /usr/lib/python3 and
# /usr/lib; python_loopback.py then sends and receives through
# can.Bus(interface="tqr7300") against the package's own adapter emulator.
#   deb_python_test.sh DEB [PYTHON]
# Exit 77 (skipped) when dpkg-deb, python3 or python3-can is absent.
set -euo pipefail
deb=$1 python=${2:-/usr/bin/python3}
here=$(cd "$(dirname "$0")" && pwd)

command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
[ -x "$python" ] || { echo "SKIP: $python is not installed"; exit 77; }
"$python" -c "import can" 2>/dev/null || { echo "SKIP: python3-can is not installed"; exit 77; }
[ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=unpacked_emulator.sh
. "$here/unpacked_emulator.sh"
unpack_deb "$deb" tqr7300-deb-python
start_unpacked_emulator "$stage" "$work/ttyCAN" "$work/emulator.log"

# -s: no user site folder; the library path variable of a build is not wanted.
env -u TQR7300_CAN_LIBRARY -u VIRTUAL_ENV PYTHONDONTWRITEBYTECODE=1 \
  PYTHONPATH="$stage/usr/lib/python3/dist-packages" LD_LIBRARY_PATH="$stage/usr/lib" \
  "$python" -s "$here/python_loopback.py" "$stage" "$work/ttyCAN"
