#!/usr/bin/env bash
# Makes the kit's packages from the builds that scripts/build.sh made, with
# CPack and the install rules of every part:
#   build/packages/tqr7300-kit_<version>_amd64.deb     from build/native
#   build/packages/tqr7300-kit-<version>-win64.zip     from build/windows
#   scripts/package.sh [deb] [zip]      (default: both)
# Each package is made in a work folder and moved into build/packages/ only
# once CPack has finished it, so no half-written package ever carries its
# final name. Exit status 1 with a message when a build or a tool is missing.
# Other build folders: TQR_NATIVE_BUILD, TQR_WINDOWS_BUILD; another output
# folder: TQR_PACKAGES_DIR (the tests package the build they run in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native_build=${TQR_NATIVE_BUILD:-$root/build/native}
windows_build=${TQR_WINDOWS_BUILD:-$root/build/windows}
out=${TQR_PACKAGES_DIR:-$root/build/packages}
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(deb zip)

die() { echo "package.sh: $*" >&2; exit 1; }
need_tool() { command -v "$1" >/dev/null || die "$1 is not installed ($2); scripts/setup.sh installs it"; }
need_build() {
  local build=$1 probe=$2
  [ -f "$build/CPackConfig.cmake" ] || die "no build in $build: run scripts/build.sh first"
  compgen -G "$build/$probe" >/dev/null || die "$build has no $probe: run scripts/build.sh first"
}

need_tool cpack "CMake's packager"
for kind in "${kinds[@]}"; do
  case $kind in
    deb)
      need_tool dpkg-deb "builds the .deb"
      need_tool dpkg-shlibdeps "computes the package's dependencies"
      need_tool file "finds the programs and libraries whose dependencies count"
      need_build "$native_build" "bin/libTQR7300_CAN.so.*" ;;
    zip)
      command -v llvm-dlltool-14 >/dev/null || command -v llvm-dlltool >/dev/null \
        || command -v x86_64-w64-mingw32-dlltool >/dev/null \
        || die "neither llvm-dlltool nor MinGW dlltool is installed (makes TQR7300_CAN.lib); scripts/setup.sh installs llvm-14"
      need_build "$windows_build" "bin/TQR7300_CAN.dll"
      [ -f "$windows_build/lib/TQR7300_CAN.lib" ] \
        || die "$windows_build has no lib/TQR7300_CAN.lib: reconfigure and build it with scripts/build.sh" ;;
    *) echo "usage: scripts/package.sh [deb] [zip]" >&2; exit 2 ;;
  esac
done

mkdir -p "$out"
# Work folders of runs that were killed before they could clean up.
find "$out" -maxdepth 1 -name '.work.*' -mmin +60 -exec rm -rf {} +
work=$(mktemp -d "$out/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT

for kind in "${kinds[@]}"; do
  case $kind in
    deb) build=$native_build pattern="*.deb" ;;
    zip) build=$windows_build pattern="*.zip" ;;
  esac
  echo "== $kind from $build"
  cpack --config "$build/CPackConfig.cmake" -B "$work/$kind" >"$work/$kind.log" 2>&1 \
    || { cat "$work/$kind.log" >&2; die "CPack failed for the $kind package"; }
  made=$(find "$work/$kind" -maxdepth 1 -name "$pattern")
  [ "$(echo "$made" | wc -w)" -eq 1 ] || die "CPack did not leave exactly one $pattern in $work/$kind"
  mv -f "$made" "$out/"
  final="$out/$(basename "$made")"
  printf '%s  %s bytes\n' "$final" "$(stat -c %s "$final")"
done
