#!/usr/bin/env bash
# Reads the Windows zip's import library for Microsoft's linker, and its DLL,
# with a PE/COFF reader: the library must import every function of the .def
# file from TQR7300_CAN.dll by its plain name (no leading underscore, no
# @n suffix, no ordinal), and the DLL must export exactly those names.
#   check_import_library.sh ZIP
# Exit 77 (skipped) when no llvm-readobj is installed.
set -euo pipefail
zip=$1
readobj=$(command -v llvm-readobj-14 || command -v llvm-readobj || true)
[ -n "$readobj" ] || { echo "SKIP: llvm-readobj is not installed"; exit 77; }
[ -f "$zip" ] || { echo "no package $zip (run scripts/package.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/tqr7300-importlib.XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
kit=$(echo "$work"/*/)
lib="$kit/lib/TQR7300_CAN.lib" def="$kit/lib/TQR7300_CAN.def" dll="$kit/bin/TQR7300_CAN.dll"

# The exports the .def names (the lines after EXPORTS): the twelve plain
# functions, every one of them, and the handle API's functions.
awk 'f && NF {print $1} /^EXPORTS/ {f=1}' "$def" | sort >"$work/def"
for plain in Connect Disconnect Get_DLL_Version GetCANErrorCode SetCANSpeed SetCANFilter SetCANStopTransmit \
  SetCANClearReceiveFIFO SetCANSendMessage Receive_nonblock Receive_Wait Receive_block; do
  grep -qx "TQR7300_CAN_$plain" "$work/def" || { echo "the .def lacks TQR7300_CAN_$plain" >&2; exit 1; }
done
if grep -v -e '^TQR7300_CAN_Open$' -e '^TQR7300_CAN_Close$' -e '^TQR7300_CAN_Adapter_' "$work/def" |
  [ "$(wc -l)" -ne 12 ]; then
  echo "the .def names plain functions beyond the twelve" >&2
  exit 1
fi

# One short import member per function: "File: <dll>", "Name type: name"
# (imported by the symbol's own, undecorated name) and "Symbol: <name>".
"$readobj" "$lib" | awk '
  /^File: /         { dll = $2 }
  /^Name type: /    { type = $3 }
  /^Symbol: /       { if ($2 !~ /^__imp_/) print dll, type, $2 }' | sort >"$work/imports"
awk '{print "TQR7300_CAN.dll name " $1}' "$work/def" >"$work/expected"
if ! diff -u "$work/expected" "$work/imports"; then
  echo "TQR7300_CAN.lib does not import the .def's functions by plain name from TQR7300_CAN.dll" >&2
  exit 1
fi

"$readobj" --coff-exports "$dll" | awk '/^  Name: / {print $2}' | sort >"$work/exports"
if ! diff -u "$work/def" "$work/exports"; then
  echo "TQR7300_CAN.dll does not export exactly the .def's names" >&2
  exit 1
fi
echo "TQR7300_CAN.lib imports, and TQR7300_CAN.dll exports, the $(wc -l <"$work/def") functions undecorated:"
tr '\n' ' ' <"$work/def"; echo
