#!/usr/bin/env bash
# Writes the package's .dist-info folder (METADATA, entry_points.txt with the
# can.interface entry point, top_level.txt) from pyproject.toml, with the
# build backend pip uses for the virtual environment, so the Debian package
# registers the interface exactly as a pip install would. Needs Debian's
# python3-setuptools and python3-wheel; nothing is fetched.
#   make_dist_info.sh PYTHON OUTPUT_FOLDER VERSION_FILE
set -euo pipefail
python=$1 out=$2 version_file=$3
here=$(cd "$(dirname "$0")" && pwd)

# The backend writes build folders beside the sources: it works on a copy.
work=$(mktemp -d "${TMPDIR:-/tmp}/tqr7300-dist-info.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/stage_package.sh" "$work/source" "$version_file"
mkdir "$work/metadata"
name=$(cd "$work/source" && "$python" -c '
import contextlib, sys
from setuptools import build_meta
# The backend talks on standard output; only the folder name goes there.
with contextlib.redirect_stdout(sys.stderr):
    name = build_meta.prepare_metadata_for_build_wheel(sys.argv[1])
print(name)' "$work/metadata" 2>"$work/backend.log") \
  || { cat "$work/backend.log" >&2; echo "make_dist_info.sh: the build backend failed" >&2; exit 1; }
grep -qx '\[can.interface\]' "$work/metadata/$name/entry_points.txt" \
  || { echo "make_dist_info.sh: $name has no can.interface entry point" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cp -r "$work/metadata/$name" "$out/"
# Files that dpkg owns are not pip's to remove or upgrade.
echo dpkg >"$out/$name/INSTALLER"
