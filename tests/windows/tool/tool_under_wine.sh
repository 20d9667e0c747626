#!/usr/bin/env bash
# tqr7300-can.exe under Wine with adapter emulators on COM3, COM4 and COM5
# (scripts/wine/run.sh --com 4 --com 5; run as its --after command, so
# WINEPREFIX is the run's prefix): a port named with --port, the default
# port chosen by TQR7300_CAN_PORT, dump of two adapters, list and list --probe.
#   tool_under_wine.sh TQR7300-CAN.EXE
set -uo pipefail
exe=$1
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Runs the tool; its standard output (without Windows line ends) in $out,
# its standard error in $err, its status in $status.
tool() {
  out=$(wine "$exe" "$@" 2>"$work/err" | tr -d '\r'); status=${PIPESTATUS[0]}
  err=$(tr -d '\r' <"$work/err")
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tool info --port COM4
[ "$status" = 0 ] && grep -qx "bus error code 1 (no error)" <<<"$out" || fail "info --port COM4: $status $out $err"

TQR7300_CAN_PORT=COM5 tool info
[ "$status" = 0 ] && grep -qx "bus error code 1 (no error)" <<<"$out" || fail "TQR7300_CAN_PORT=COM5 info: $status $out $err"

tool info --port COM9
[ "$status" = 1 ] && grep -q "connecting to the adapter on COM9 failed: the serial port cannot be opened" <<<"$err" ||
  fail "info --port COM9: $status $err"

tool dump --port COM4 --port COM5 --count 200
if [ "$status" != 0 ]; then
  fail "dump of COM4 and COM5: $status $err"
else
  [ "$(wc -l <<<"$out")" = 200 ] || fail "dump printed $(wc -l <<<"$out") lines, not 200"
  grep -q "^tqr0 " <<<"$out" && grep -q "^tqr1 " <<<"$out" || fail "dump: not both adapters' frames: $out"
  grep -Eq "^200 messages received: [0-9]+ on tqr0 \(COM4\), [0-9]+ on tqr1 \(COM5\)$" <<<"$err" ||
    fail "dump's counts: $err"
fi

tool list
for port in COM3 COM4 COM5; do
  grep -q "^$port	" <<<"$out" || fail "list does not show $port: $out $err"
done

tool list --probe
for port in COM3 COM4 COM5; do
  grep -q "^$port	.*	adapter answers (bus error code 1, no error)$" <<<"$out" || fail "list --probe on $port: $out $err"
done
[ "$status" = 0 ] || fail "list --probe: status $status"

if [ "$failures" != 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "tqr7300-can.exe: --port COM4, TQR7300_CAN_PORT, dump of COM4 and COM5, list, list --probe: all passed"
