#!/usr/bin/env bash
# The Debian packages on a clean system: in a throwaway copy of the Debian
# root that make_debian_root.sh made (an overlay over it, thrown away at the
# end, in a mount namespace of its own), as root:
#   1. apt-get install ./<every package>.deb;
#   2. tqr7300-can reports the kit's version, and "info" runs against the
#      tools package's emulator on a pseudo-terminal;
#   3. Debian's python3 opens can.Bus(interface="tqr7300") on the emulator
#      in loopback and gets back a frame it sent;
#   4. both desktop entries name programs that are on the PATH;
#   5. apt-get purge of every package leaves none of their files, folders
#      or python caches behind: the overlay's upper layer then holds nothing
#      new outside the package manager's own records and logs.
#   deb_install_test.sh ROOT_CACHE DEB...
# Exit 77 (skipped) when not root, without mmdebstrap, or on a machine that
# cannot mount an overlay.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --in-namespace ]; then
  cache=$1
  shift
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: installing packages into a Debian root needs root"; exit 77; }
  command -v unshare >/dev/null || { echo "SKIP: unshare is not installed"; exit 77; }
  rc=0
  root=$("$here/make_debian_root.sh" "$cache" "$@") || rc=$?
  [ $rc -eq 77 ] && { echo "SKIP: no Debian root (see above)"; exit 77; }
  [ $rc -eq 0 ] || exit $rc
  work=$(mktemp -d /tmp/tqr7300-deb-install.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  # The mounts live and die with the namespace.
  unshare --mount --propagation private "$0" --in-namespace "$root" "$work" "$@"
  exit $?
fi

root=$2 work=$3
shift 3
mkdir -p "$work/upper" "$work/overlay-work" "$work/merged"
mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/overlay-work" "$work/merged" \
  || { echo "SKIP: cannot mount an overlay here"; exit 77; }
merged=$work/merged
mount --rbind /dev "$merged/dev"
mount -t proc proc "$merged/proc"
mkdir -p "$merged/tmp/debs"
cp "$@" "$merged/tmp/debs/"
in_root() { chroot "$merged" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
emulator_pid=""
stop_emulator() { [ -z "$emulator_pid" ] || { kill "$emulator_pid" 2>/dev/null; wait "$emulator_pid" 2>/dev/null || true; emulator_pid=""; }; return 0; }
trap stop_emulator EXIT
packages=$(for deb in "$@"; do dpkg-deb -f "$deb" Package; done | tr '\n' ' ')
version=$(dpkg-deb -f "$1" Version)
version=${version%-*}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== apt-get install ./*.deb ($packages)"
in_root sh -c 'cd /tmp/debs && apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io ./*.deb' \
  >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; echo "apt-get install failed" >&2; exit 1; }
grep -E '^(Setting up|Unpacking) ' "$work/install.log" | sed 's/^/  /'

echo "== the programs"
if in_root tqr7300-can --help 2>&1 | grep -q -- --version; then
  out=$(in_root tqr7300-can --version 2>&1) || fail "tqr7300-can --version: $out"
  echo "$out" | grep -qF "$version" || fail "tqr7300-can --version does not say $version: $out"
  echo "tqr7300-can --version: $out"
fi
in_root tqr7300_can_adapter_emulator --link /tmp/ttyCAN --loopback --no-traffic >"$work/emulator.log" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do [ -L "$merged/tmp/ttyCAN" ] && break; sleep 0.05; done
[ -L "$merged/tmp/ttyCAN" ] || { cat "$work/emulator.log" >&2; echo "the emulator did not start" >&2; exit 1; }
out=$(in_root tqr7300-can info --port /tmp/ttyCAN 2>&1) || fail "tqr7300-can info: $out"
echo "$out" | grep -qF "library version $version" || fail "tqr7300-can info does not report library version $version: $out"
echo "$out" | sed 's/^/  tqr7300-can info: /'

out=$(in_root python3 -c '
import can
with can.Bus(interface="tqr7300", channel="/tmp/ttyCAN", bitrate=500000) as bus:
    bus.send(can.Message(arbitration_id=0x123, data=[0xDE, 0xAD], is_extended_id=False))
    got = bus.recv(2.0)
    assert got is not None and got.arbitration_id == 0x123 and bytes(got.data) == b"\xde\xad", got
    print("python-can loopback:", got)' 2>&1) || fail "python3 can.Bus(interface=tqr7300): $out"
echo "  $out"
stop_emulator

for entry in "$merged"/usr/share/applications/org.tqr7300.*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  path=$(in_root sh -c "command -v '$program'") || fail "$(basename "$entry"): Exec=$program is not on the PATH"
  echo "  $(basename "$entry") runs $path"
done
[ "$(ls "$merged"/usr/share/applications/org.tqr7300.*.desktop | wc -l)" -eq 2 ] || fail "two desktop entries expected"
[ -n "$(find "$merged/usr/lib/python3/dist-packages/can_tqr7300" -name '*.pyc')" ] \
  || fail "py3compile compiled nothing at install"

echo "== apt-get purge"
# shellcheck disable=SC2086
in_root apt-get purge -y -q $packages >"$work/purge.log" 2>&1 \
  || { cat "$work/purge.log" >&2; echo "apt-get purge failed" >&2; exit 1; }
left=$(in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' $packages 2>/dev/null | grep -v '^un ' || true)
[ -z "$left" ] || fail "still known to dpkg after the purge: $left"
# What is new in the upper layer: neither in the root before, nor the package
# manager's records, its logs and caches, or this test's own /tmp.
new=$(cd "$work/upper" && find . -mindepth 1 ! -type c | sed 's|^\./||' | while IFS= read -r path; do
  case $path in
    tmp|tmp/*|var/lib/dpkg|var/lib/dpkg/*|var/lib/apt|var/lib/apt/*|var/log|var/log/*|var/cache|var/cache/*|root|root/*) continue ;;
  esac
  [ -e "$root/$path" ] || [ -L "$root/$path" ] || echo "/$path"
done)
[ -z "$new" ] || fail "left behind after the purge: $new"
[ "$failures" -eq 0 ] || exit 1
echo "purged: no file of the packages is left"
