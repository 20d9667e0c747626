#!/usr/bin/env bash
# Copies the python package into a folder its build backend can work in
# (the backend writes build folders beside the sources), with the version the
# build wrote from the kit's one version source and, optionally, a copy of
# the library under a given name.
#   stage_package.sh OUT VERSION_FILE [LIBRARY NAME]
# VERSION_FILE: the build's python/_version.py. With NAME a SONAME (a name
# with ".so."), the package also records it in _installed_library.py so that
# it loads that copy.
set -euo pipefail
out=$1 version_file=$2 library=${3:-} name=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

[ -f "$version_file" ] || { echo "stage_package.sh: no $version_file (build the python folder first)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
cp "$here/pyproject.toml" "$out/"
mkdir "$out/can_tqr7300"
cp "$here"/can_tqr7300/*.py "$out/can_tqr7300/"
cp "$version_file" "$out/can_tqr7300/_version.py"
if [ -n "$library" ]; then
  cp "$library" "$out/can_tqr7300/$name"
  case $name in
    *.so.*) printf '# Written by the packaging: the library copy inside the package.\nSONAME = "%s"\n' "$name" \
              >"$out/can_tqr7300/_installed_library.py" ;;
  esac
fi
