#!/usr/bin/env bash
# The Windows zip as a user meets it: unpacked into an empty folder of a
# fresh Wine prefix, its programs start with no missing DLL, and a plain-C
# host cross-built against the zip's header and MinGW import library runs
# a loopback against the adapter emulator on COM3.
#   windows_zip_test.sh ZIP EMULATOR WINE_TEMPLATE ARTIFACTS
# A second host, compiled for the MSVC target by Clang and linked by lld-link
# against the zip's TQR7300_CAN.lib with no C runtime, proves that import
# library in use the same way.
# Exit 77 (skipped) when Wine, Xvfb, the MinGW-w64 compiler, Clang 14 or
# lld-link is absent.
set -euo pipefail
zip=$1 emulator=$2 template=$3 artifacts=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cc=x86_64-w64-mingw32-gcc

for tool in wine Xvfb "$cc" clang-14 lld-link; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$zip" ] || { echo "no package $zip (run scripts/package.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/tqr7300-zip-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
kit_name=$(basename "$zip" .zip)

# Built on the Linux side from an unpacked copy, as a developer would.
mkdir "$work/sdk"
(cd "$work/sdk" && cmake -E tar xf "$zip")
sdk="$work/sdk/$kit_name"
version=$(sed -n 's/^Version: //p' "$sdk/lib/pkgconfig/tqr7300-can.pc")
"$cc" -std=c89 -pedantic-errors -Wall -Wextra -Werror \
  -DTQR7300_EXPECTED_MAJOR="${version%%.*}" -DTQR7300_EXPECTED_MINOR="${version#*.}" \
  -I"$sdk/include" "$here/loopback_consumer.c" -L"$sdk/lib" -lTQR7300_CAN -static-libgcc \
  -o "$work/loopback_consumer.exe"
"$cc" -std=c99 -Wall -Wextra -Werror "$here/start_check.c" -o "$work/start_check.exe"
clang-14 --target=x86_64-pc-windows-msvc -ffreestanding -std=c89 -pedantic-errors -Wall -Wextra -Werror \
  -DTQR7300_EXPECTED_MAJOR="${version%%.*}" -DTQR7300_EXPECTED_MINOR="${version#*.}" \
  -I"$sdk/include" -c "$here/msvc_linked_host.c" -o "$work/msvc_linked_host.obj"
lld-link /nologo /nodefaultlib /entry:mainCRTStartup /subsystem:console \
  /out:"$work/msvc_linked_host.exe" "$work/msvc_linked_host.obj" "$sdk/lib/TQR7300_CAN.lib"

# In the prefix: the zip unpacked into C:\kit, which did not exist before;
# the two test programs go beside the kit's programs.
unpack="test ! -e \"\$WINEPREFIX/drive_c/kit\" && mkdir \"\$WINEPREFIX/drive_c/kit\" \
  && cd \"\$WINEPREFIX/drive_c/kit\" && cmake -E tar xf '$zip' \
  && cp '$work/loopback_consumer.exe' '$work/msvc_linked_host.exe' '$work/start_check.exe' '$kit_name/bin/'"
bin="C:\\kit\\$kit_name\\bin"
run=("$root/scripts/wine/run.sh" --template "$template" --emulator "$emulator" --before "$unpack")

echo "== the kit's programs start from the unpacked folder"
"${run[@]}" --display --artifacts "$artifacts" -- "$bin\\start_check.exe" \
  "$bin\\TQR7300_CAN_Utility.exe" "$bin\\TQR7300_Utility.exe"

echo "== a C host linked with the MinGW import library: loopback on COM3"
"${run[@]}" --emulator-arg --loopback --emulator-arg --no-traffic -- "$bin\\loopback_consumer.exe"

echo "== a host linked by lld-link with TQR7300_CAN.lib: loopback on COM3"
"${run[@]}" --emulator-arg --loopback --emulator-arg --no-traffic -- "$bin\\msvc_linked_host.exe"
echo "msvc_linked_host: loopback passed"

# The command-line tool, where the kit has it, from the same folder.
if [ -f "$sdk/bin/tqr7300-can.exe" ]; then
  echo "== tqr7300-can info on COM3"
  "${run[@]}" -- "$bin\\tqr7300-can.exe" info
fi
