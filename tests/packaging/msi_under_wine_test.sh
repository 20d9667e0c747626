#!/usr/bin/env bash
# The Windows installer as a user meets it, in a fresh Wine prefix:
#   1. an older kit (the same files, version 1.0.0) is installed, then this
#      installer with msiexec /i /qn upgrades it in place: one uninstall
#      entry, of this version;
#   2. the installation folder "Program Files\TQR7300 Kit" holds exactly the
#      zip's files, and the Start menu has both utilities' shortcuts;
#   3. both programs start from the installed folder with no missing DLL,
#      and the installed tqr7300-can.exe runs "info" on COM3 (the emulator);
#   4. msiexec /x /qn leaves no file, shortcut, folder or registry entry.
#   msi_under_wine_test.sh MSI ZIP EMULATOR WINE_TEMPLATE ARTIFACTS
# Exit 77 (skipped) when Wine, Xvfb, wixl or the MinGW-w64 compiler is absent.
set -euo pipefail
msi=$(realpath "$1") zip=$(realpath "$2") emulator=$3 template=$4 artifacts=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cc=x86_64-w64-mingw32-gcc
for tool in wine Xvfb wixl wixl-heat "$cc"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for file in "$msi" "$zip"; do
  [ -f "$file" ] || { echo "no package $file (run scripts/package.sh)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tqr7300-msi-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$root/packaging/windows/make_msi.sh" "$zip" "$work/older" 1.0.0 >/dev/null
older=$(echo "$work"/older/*.msi)
"$cc" -std=c99 -Wall -Wextra -Werror "$here/start_check.c" -o "$work/start_check.exe"
# The zip's files, relative to its top folder, as the installed folder must hold them.
(cd "$work" && cmake -E tar xf "$zip")
kit=$(basename "$zip" .zip)
(cd "$work/$kit" && find . -type f | sed 's|^\./||' | sort) >"$work/zip-files"
version=$(basename "$msi" -x64.msi)
version=${version#tqr7300-kit-}.0

steps=("$here/msi_wine_steps.sh" "$work")
bin='C:\Program Files\TQR7300 Kit\bin'
echo "== install $(basename "$older") (1.0.0), then $(basename "$msi") ($version) over it"
"$root/scripts/wine/run.sh" --template "$template" --emulator "$emulator" --display --artifacts "$artifacts" \
  --before "$(printf '%q ' "${steps[@]}" install "$older" "$msi" "$version")" \
  --after "$(printf '%q ' "${steps[@]}" use-and-remove "$msi")" \
  -- 'C:\tqr7300-test\start_check.exe' "$bin\\TQR7300_CAN_Utility.exe" "$bin\\TQR7300_Utility.exe"
