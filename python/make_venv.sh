#!/usr/bin/env bash
# Makes (or refreshes) a virtual environment with the tqr7300 python-can
# interface installed and the library inside the package. The environment
# sees the system's packages, so python-can and pytest come from Debian
# (python3-can, python3-pytest); nothing is fetched from a package index.
#   make_venv.sh PYTHON VENV LIBRARY VERSION_FILE
set -euo pipefail
python=$1 venv=$2 library=$3 version_file=$4
here=$(cd "$(dirname "$0")" && pwd)

[ -x "$venv/bin/python" ] || "$python" -m venv --system-site-packages "$venv"
# Built from a copy, so the source tree gets no build folders; the library
# goes in under the name the package looks for, whatever version suffix the
# build gave it.
work="$venv/.package-source"
"$here/stage_package.sh" "$work" "$version_file" "$library" libTQR7300_CAN.so
export PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1
# The distribution was called python-can-tqr7300 before it took the wheel's
# name can-tqr7300: an environment made then loses that copy first.
"$venv/bin/python" -m pip uninstall --quiet --yes python-can-tqr7300 >/dev/null 2>&1 || true
"$venv/bin/python" -m pip install --quiet \
  --no-deps --no-build-isolation --force-reinstall "$work"
rm -rf "$work"
"$venv/bin/python" -c "import can; can.Bus" >/dev/null
