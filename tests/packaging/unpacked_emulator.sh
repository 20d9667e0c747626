# shellcheck shell=bash
# Sourced by the tests that use an unpacked Debian package: runs the
# package's own adapter emulator in loopback on a pseudo-terminal.
#   start_unpacked_emulator STAGE LINK LOG    sets emulator_pid
#   stop_unpacked_emulator                    (for the EXIT trap)
emulator_pid=""

start_unpacked_emulator() {
  local stage=$1 link=$2 log=$3
  "$stage/usr/bin/tqr7300_can_adapter_emulator" --link "$link" --loopback --no-traffic >"$log" 2>&1 &
  emulator_pid=$!
  for _ in $(seq 100); do [ -L "$link" ] && break; sleep 0.05; done
  [ -L "$link" ] || { echo "the emulator did not start:" >&2; cat "$log" >&2; exit 1; }
}

stop_unpacked_emulator() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
  fi
  return 0
}
