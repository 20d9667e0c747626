#!/usr/bin/env bash
# Installs what the builds, the tests and the programs need on a fresh Debian
# machine (run as root, or with sudo available). Quick when all is present.
set -euo pipefail

packages=(
  cmake make g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 wine wine64
  xvfb xauth x11-utils xdotool imagemagick
  fonts-wine fonts-liberation fonts-dejavu-core xfonts-base
  # libFuzzer, its sanitizers and the coverage tools (scripts/fuzz.sh)
  clang-14 libclang-rt-14-dev llvm-14
  # the code format check (scripts/check_format.sh)
  clang-format-14
  # the python-can interface, its tests, and can-utils' log converters
  python3-can python3-pytest python3-venv can-utils
  # the python-can interface's metadata in the Debian package (its build backend)
  python3-setuptools python3-wheel
  # the Debian packages (debhelper with dh-python's py3compile/py3clean
  # convention) and their checker, the menu entries' and AppStream checkers,
  # the icons' PNG sizes from their SVG (rsvg-convert), and the throwaway
  # Debian root the packages are installed into and purged from
  dpkg-dev file debhelper dh-python lintian desktop-file-utils appstream librsvg2-bin mmdebstrap
  # the Windows zip's import library for Microsoft's linker (llvm-dlltool
  # from llvm-14, tried with lld-link) and the Windows installer (wixl)
  lld-14 wixl msitools
  # the python-can wheels (python3-build, no isolation) and Wireshark's
  # reader of candump logs
  python3-build tshark
  # the native Linux windows: wxWidgets on GTK 3
  libwxgtk3.2-dev libgtk-3-dev
  # the accessibility tests: the desktop's accessibility bus (AT-SPI) in a
  # D-Bus session of the test's own, read from Debian's python
  at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  # GoogleTest's sources, built with MinGW for the Windows build's contract test
  googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
