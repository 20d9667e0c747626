#!/usr/bin/env bash
# Makes the kit's packages from the builds that scripts/build.sh made:
#   deb    build/packages/<package>_<version>-<revision>_<arch>.deb from build/native:
#          libtqr7300-can1, libtqr7300-can-dev, python3-can-tqr7300,
#          tqr7300-can-tools, tqr7300-utilities and the tqr7300-kit that
#          depends on them all, by debhelper (packaging/debian) from the
#          build's install rules
#   zip    build/packages/tqr7300-kit-<version>-win64.zip from build/windows, by CPack
#   msi    build/packages/tqr7300-kit-<version>-x64.msi, the same files as the
#          zip with Start-menu shortcuts, by wixl (packaging/windows/make_msi.sh)
#   wheel  build/packages/can_tqr7300-<version>-py3-none-linux_x86_64.whl, the
#          python-can interface with the library under its SONAME
#   win-wheel  build/packages/can_tqr7300-<version>-py3-none-win_amd64.whl, with the DLL
#   scripts/package.sh [deb] [zip] [msi] [wheel] [win-wheel]     (default: all)
# The wheels are built offline by Debian's python3-build without isolation
# (setuptools and wheel from Debian), their version from the kit's.
# Each package is made in a work folder and moved into build/packages/ only
# once its tool has finished it, so no half-written package ever carries its
# final name. Exit status 1 with a message when a build or a tool is missing.
# Other build folders: TQR_NATIVE_BUILD, TQR_WINDOWS_BUILD; another output
# folder: TQR_PACKAGES_DIR (the tests package the build they run in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native_build=${TQR_NATIVE_BUILD:-$root/build/native}
windows_build=${TQR_WINDOWS_BUILD:-$root/build/windows}
out=${TQR_PACKAGES_DIR:-$root/build/packages}
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(deb zip msi wheel win-wheel)
python=${TQR_SYSTEM_PYTHON:-/usr/bin/python3}

die() { echo "package.sh: $*" >&2; exit 1; }
need_tool() { command -v "$1" >/dev/null || die "$1 is not installed ($2); scripts/setup.sh installs it"; }
need_build() {
  local build=$1 probe=$2
  [ -f "$build/cmake_install.cmake" ] || die "no build in $build: run scripts/build.sh first"
  compgen -G "$build/$probe" >/dev/null || die "$build has no $probe: run scripts/build.sh first"
}

for kind in "${kinds[@]}"; do
  case $kind in
    deb)
      need_tool dpkg-buildpackage "dpkg-dev, runs packaging/debian/rules"
      need_tool dh "debhelper, splits the install into the packages"
      need_tool dh_python3 "dh-python, compiles the python files at install"
      need_build "$native_build" "bin/libTQR7300_CAN.so.*" ;;
    zip)
      need_tool cpack "CMake's packager"
      command -v llvm-dlltool-14 >/dev/null || command -v llvm-dlltool >/dev/null \
        || command -v x86_64-w64-mingw32-dlltool >/dev/null \
        || die "neither llvm-dlltool nor MinGW dlltool is installed (makes TQR7300_CAN.lib); scripts/setup.sh installs llvm-14"
      need_build "$windows_build" "bin/TQR7300_CAN.dll"
      [ -f "$windows_build/lib/TQR7300_CAN.lib" ] \
        || die "$windows_build has no lib/TQR7300_CAN.lib: reconfigure and build it with scripts/build.sh" ;;
    msi)
      need_tool wixl "msitools' MSI builder"
      need_tool wixl-heat "msitools' file lister"
      need_tool cpack "CMake's packager (the installer is made from the zip)"
      need_build "$windows_build" "bin/TQR7300_CAN.dll" ;;
    wheel|win-wheel)
      "$python" -c "import build, setuptools, wheel" 2>/dev/null \
        || die "$python has no build, setuptools or wheel (Debian's python3-build, python3-setuptools, python3-wheel); scripts/setup.sh installs them"
      if [ "$kind" = wheel ]; then
        need_build "$native_build" "bin/libTQR7300_CAN.so.*"
        need_build "$native_build" "python/_version.py"
      else
        need_tool x86_64-w64-mingw32-strip "strips the DLL; MinGW-w64's binutils"
        need_build "$windows_build" "bin/TQR7300_CAN.dll"
        need_build "$windows_build" "python/_version.py"
      fi ;;
    *) echo "usage: scripts/package.sh [deb] [zip] [msi] [wheel] [win-wheel]" >&2; exit 2 ;;
  esac
done

mkdir -p "$out"
# Work folders of runs that were killed before they could clean up.
find "$out" -maxdepth 1 -name '.work.*' -mmin +60 -exec rm -rf {} +
work=$(mktemp -d "$out/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT

zip_made=""
report() { printf '%s  %s bytes\n' "$1" "$(stat -c %s "$1")"; }

make_deb() {
  echo "== deb from $native_build"
  # dpkg-buildpackage works in a copy of debian/ and leaves the packages in
  # the copy's parent folder.
  local src="$work/deb/tqr7300-kit"
  mkdir -p "$src"
  cp -r "$root/packaging/debian" "$src/"
  (cd "$src" && TQR_NATIVE_BUILD="$native_build" dpkg-buildpackage -b --no-sign) >"$work/deb.log" 2>&1 \
    || { cat "$work/deb.log" >&2; die "dpkg-buildpackage failed for the Debian packages"; }
  local made
  made=$(find "$work/deb" -maxdepth 1 -name '*.deb' | sort)
  [ "$(echo "$made" | wc -w)" -eq 6 ] || die "dpkg-buildpackage did not leave the six packages in $work/deb"
  rm -f "$out"/*.deb
  for deb in $made; do
    mv -f "$deb" "$out/"
    report "$out/$(basename "$deb")"
  done
}

make_zip() {
  echo "== zip from $windows_build"
  cpack --config "$windows_build/CPackConfig.cmake" -B "$work/zip" >"$work/zip.log" 2>&1 \
    || { cat "$work/zip.log" >&2; die "CPack failed for the zip"; }
  local made
  made=$(find "$work/zip" -maxdepth 1 -name '*.zip')
  [ "$(echo "$made" | wc -w)" -eq 1 ] || die "CPack did not leave exactly one zip in $work/zip"
  mv -f "$made" "$out/"
  zip_made="$out/$(basename "$made")"
  report "$zip_made"
}

# make_wheel_from BUILD LIBRARY NAME PLATFORM STRIP: the package staged with
# the library copied in as NAME and stripped, built into a wheel for PLATFORM.
make_wheel_from() {
  local build=$1 library=$2 name=$3 platform=$4 strip=$5
  local stage="$work/wheel-$platform"
  echo "== wheel ($platform) from $build"
  "$root/python/stage_package.sh" "$stage/source" "$build/python/_version.py" "$library" "$name"
  "$strip" --strip-unneeded "$stage/source/can_tqr7300/$name"
  (cd "$stage/source" && "$python" -m build --wheel --no-isolation --outdir "$stage/out" \
    "-C--build-option=--plat-name=$platform" .) >"$work/wheel-$platform.log" 2>&1 \
    || { cat "$work/wheel-$platform.log" >&2; die "python3-build failed for the $platform wheel"; }
  local made
  made=$(find "$stage/out" -maxdepth 1 -name "*-py3-none-$platform.whl")
  [ "$(echo "$made" | wc -w)" -eq 1 ] || die "python3-build did not leave one $platform wheel in $stage/out"
  mv -f "$made" "$out/"
  report "$out/$(basename "$made")"
}

make_wheel() {
  local library soname
  library=$(find "$native_build/bin" -maxdepth 1 -name 'libTQR7300_CAN.so.*' -type f | head -1)
  soname=$(objdump -p "$library" | awk '$1 == "SONAME" {print $2}')
  [ -n "$soname" ] || die "$library has no SONAME"
  make_wheel_from "$native_build" "$library" "$soname" linux_x86_64 strip
}

make_win-wheel() {
  make_wheel_from "$windows_build" "$windows_build/bin/TQR7300_CAN.dll" TQR7300_CAN.dll win_amd64 x86_64-w64-mingw32-strip
}

make_msi() {
  echo "== msi from $windows_build"
  # The installer carries exactly the zip's files: it is made from this
  # run's zip.
  [ -n "$zip_made" ] || make_zip
  "$root/packaging/windows/make_msi.sh" "$zip_made" "$work/msi" >"$work/msi.log" 2>&1 \
    || { cat "$work/msi.log" >&2; die "wixl failed for the installer"; }
  local made
  made=$(find "$work/msi" -maxdepth 1 -name '*.msi')
  mv -f "$made" "$out/"
  report "$out/$(basename "$made")"
}

for kind in "${kinds[@]}"; do
  "make_$kind"
done
