# shellcheck shell=bash
# Sourced by the tests that use unpacked Debian packages: unpacks them into
# one fresh staging root and runs the tools package's own adapter emulator
# in loopback on a pseudo-terminal.
#   unpack_debs NAME DEB...                   sets work and stage (= work/stage);
#                                             the EXIT trap stops the emulator and
#                                             removes the work folder
#   start_unpacked_emulator STAGE LINK LOG    sets emulator_pid
#   stop_unpacked_emulator
emulator_pid=""
work=""
stage=""

unpack_debs() {
  local name=$1 deb
  shift
  work=$(mktemp -d "/tmp/$name.XXXXXX")
  trap 'stop_unpacked_emulator; rm -rf "$work"' EXIT
  stage="$work/stage"
  for deb in "$@"; do
    [ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }
    dpkg-deb -x "$deb" "$stage"
  done
}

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
