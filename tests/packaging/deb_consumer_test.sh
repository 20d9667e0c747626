#!/usr/bin/env bash
# A host program built against the Debian packages without installing them:
# the library, its -dev package and the tools package are unpacked with
# dpkg-deb -x into an empty staging root, the plain-C loopback host is built
# from there (with pkg-config, or with CMake's find_package) and run against
# the tools package's own adapter emulator.
#   deb_consumer_test.sh pkg-config|find_package DEB...
# Exit 77 (skipped) when dpkg-deb, cc or pkg-config is absent.
set -euo pipefail
how=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

needed=(dpkg-deb cc)
[ "$how" = pkg-config ] && needed+=(pkg-config)
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# shellcheck source-path=SCRIPTDIR source=unpacked_emulator.sh
. "$here/unpacked_emulator.sh"
unpack_debs tqr7300-deb-test "$@"

case $how in
  pkg-config)
    pc=$(find "$stage" -name tqr7300-can.pc)
    export PKG_CONFIG_PATH=$(dirname "$pc") PKG_CONFIG_LIBDIR=/nonexistent
    version=$(pkg-config --modversion tqr7300-can)
    libdir=$(pkg-config --variable=libdir tqr7300-can)
    # Every path the file gives must lie inside the staging root.
    for flag in $(pkg-config --cflags --libs-only-L tqr7300-can); do
      path=$(realpath -m "${flag#-[IL]}")
      case $path in "$stage"/*) ;; *) echo "pkg-config points outside the unpacked tree: $flag" >&2; exit 1 ;; esac
    done
    # The header is plain C for any standard a host may use; built as C89.
    for std in c99 c11; do
      # shellcheck disable=SC2046
      cc -std=$std -pedantic-errors -Wall -Wextra -Werror -fsyntax-only \
        -DTQR7300_EXPECTED_MAJOR=0 -DTQR7300_EXPECTED_MINOR=0 "$here/loopback_consumer.c" $(pkg-config --cflags tqr7300-can)
    done
    # shellcheck disable=SC2046
    cc -std=c89 -pedantic-errors -Wall -Wextra -Werror \
      -DTQR7300_EXPECTED_MAJOR="${version%%.*}" -DTQR7300_EXPECTED_MINOR="${version#*.}" \
      "$here/loopback_consumer.c" $(pkg-config --cflags --libs tqr7300-can) -Wl,-rpath,"$libdir" \
      -o "$work/loopback_consumer"
    ;;
  find_package)
    cmake -S "$here/find_package_consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$stage/usr" >"$work/cmake.log" 2>&1 \
      || { cat "$work/cmake.log" >&2; exit 1; }
    cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
    cp "$work/build/loopback_consumer" "$work/loopback_consumer"
    ;;
  *) echo "usage: deb_consumer_test.sh pkg-config|find_package DEB..." >&2; exit 2 ;;
esac

# The host must load the unpacked library, not one installed elsewhere.
loaded=$(ldd "$work/loopback_consumer" | awk '/libTQR7300_CAN/ {print $3}')
case $(realpath "$loaded") in
  "$stage"/*) ;;
  *) echo "the host loads $loaded, not the unpacked library" >&2; exit 1 ;;
esac

start_unpacked_emulator "$stage" "$work/com3" "$work/emulator.log"

TQR7300_CAN_PORT="$work/com3" "$work/loopback_consumer" >"$work/host.log" 2>&1 || { cat "$work/host.log"; exit 1; }
grep '^loopback_consumer:' "$work/host.log"
