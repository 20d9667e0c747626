#!/usr/bin/env bash
# Makes (or refreshes) a virtual environment with the tqr7300 python-can
# interface installed and the library inside the package. The environment
# sees the system's packages, so python-can and pytest come from Debian
# (python3-can, python3-pytest); nothing is fetched from a package index.
#   make_venv.sh PYTHON VENV LIBRARY
set -euo pipefail
python=$1 venv=$2 library=$3
here=$(cd "$(dirname "$0")" && pwd)

[ -x "$venv/bin/python" ] || "$python" -m venv --system-site-packages "$venv"
# Built from a copy, so the source tree gets no build folders.
work="$venv/.package-source"
rm -rf "$work"
mkdir -p "$work"
cp -r "$here/pyproject.toml" "$here/can_tqr7300" "$work/"
# Under the name the package looks for, whatever version suffix the build gave it.
cp "$library" "$work/can_tqr7300/libTQR7300_CAN.so"
PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 "$venv/bin/python" -m pip install --quiet \
  --no-deps --no-build-isolation --force-reinstall "$work"
rm -rf "$work"
"$venv/bin/python" -c "import can; can.Bus" >/dev/null
