#!/usr/bin/env bash
# Wireshark opens what tqr7300-can logs: tshark (Wireshark's command-line
# reader, with its candump log reader) reads
#   1. a "dump --log" of 250 frames of the emulator's simulated traffic (standard and
#      extended frames of 4 and 8 bytes), and
#   2. a "replay --log" recording, in loopback, of frames that cover the
#      edges: remote frames with and without a length, no data, 8 bytes, the
#      highest standard and extended identifiers;
# and reports for every line of each log, in order, the frame's identifier,
# its kind (extended, remote), its length and its data.
#   tshark_candump_test.sh TOOL EMULATOR
# Exit 77 (skipped) when tshark is absent.
set -euo pipefail
tool=$1 emulator=$2
command -v tshark >/dev/null || { echo "SKIP: tshark is not installed"; exit 77; }

work=$(mktemp -d /tmp/tqr7300-tshark.XXXXXX)
emulator_pid=""
stop_emulator() { [ -z "$emulator_pid" ] || { kill "$emulator_pid" 2>/dev/null; wait "$emulator_pid" 2>/dev/null || true; emulator_pid=""; }; return 0; }
trap 'stop_emulator; rm -rf "$work"' EXIT
start_emulator() {
  rm -f "$work/ttyCAN"
  "$emulator" --link "$work/ttyCAN" "$@" >"$work/emulator.log" 2>&1 &
  emulator_pid=$!
  for _ in $(seq 100); do [ -L "$work/ttyCAN" ] && break; sleep 0.05; done
  [ -L "$work/ttyCAN" ] || { cat "$work/emulator.log" >&2; echo "the emulator did not start" >&2; exit 1; }
}

# "id extended remote length data" of each frame of a candump log, as the
# log itself says: ID of 8 digits extended, R[n] remote of length n.
expected_from_log() {
  local stamp interface frame id data extended remote length
  while read -r stamp interface frame; do
    id=${frame%%#*} data=${frame#*#}
    extended=0 remote=0
    [ ${#id} -eq 8 ] && extended=1
    if [[ $data == R* ]]; then
      remote=1 length=${data#R} data=""
      length=${length:-0}
    else
      data=${data//./}
      length=$((${#data} / 2))
    fi
    echo "$((16#$id)) $extended $remote $length ${data,,}"
  done <"$1"
}

# The same, as tshark reads the log (data of remote frames left out: a remote
# frame carries none). The protocols that Wireshark guesses CAN payloads to
# be (AUTOSAR network management and the like) are switched off, so every
# payload shows as plain data bytes.
read_by_tshark() {
  local guessed=()
  for name in $(tshark -G heuristic-decodes 2>/dev/null | awk -F'\t' '$1 == "can" {print $2}'); do
    guessed+=(--disable-protocol "$name")
  done
  tshark "${guessed[@]}" -r "$1" -T fields -E separator=' ' -e can.id -e can.flags.xtd -e can.flags.rtr -e can.len -e data.data 2>/dev/null \
    | awk '{ if ($3 == 1) $5 = ""; printf "%d %d %d %d %s\n", $1, $2, $3, $4, $5 }'
}

compare() {
  local log=$1 what=$2
  expected_from_log "$log" >"$log.expected"
  read_by_tshark "$log" >"$log.tshark"
  [ -s "$log.expected" ] || { echo "$what: the log is empty" >&2; exit 1; }
  if ! diff -u "$log.expected" "$log.tshark"; then
    echo "$what: tshark reads the frames differently from the log (above: - the log, + tshark)" >&2
    exit 1
  fi
  echo "$what: tshark reads all $(wc -l <"$log.expected") frames: identifier, kind, length and data as logged"
}

echo "== dump --log of the simulated traffic"
start_emulator
"$tool" dump --port "$work/ttyCAN" --count 250 --log "$work/dump.log" >/dev/null 2>"$work/dump.err" \
  || { cat "$work/dump.err" >&2; exit 1; }
stop_emulator
grep -q ' [0-9A-F]\{8\}#' "$work/dump.log" || { echo "no extended frame in the dump" >&2; exit 1; }
compare "$work/dump.log" "dump --log"
tshark -r "$work/dump.log" -c 3 2>/dev/null | sed 's/^/  /'

echo "== replay --log in loopback of the edge cases"
cat >"$work/edges.log" <<'FRAMES'
(1734480000.000100) can0 123#DEADBEEF
(1734480000.000200) can0 7FF#
(1734480000.000300) can0 000#0011223344556677
(1734480000.000400) can0 1FFFFFFF#01
(1734480000.000500) can0 00000000#
(1734480000.000600) can0 456#R
(1734480000.000700) can0 456#R4
(1734480000.000800) can0 18FEEE00#R8
FRAMES
start_emulator --loopback --no-traffic
"$tool" replay "$work/edges.log" --port "$work/ttyCAN" --no-wait --log "$work/replayed.log" >/dev/null 2>"$work/replay.err" \
  || { cat "$work/replay.err" >&2; exit 1; }
stop_emulator
[ "$(wc -l <"$work/replayed.log")" -eq 8 ] || { echo "the loopback recorded $(wc -l <"$work/replayed.log") of 8 frames" >&2; cat "$work/replayed.log" >&2; exit 1; }
compare "$work/replayed.log" "replay --log"
