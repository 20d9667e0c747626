#!/usr/bin/env bash
# Makes, once, the throwaway Debian root that deb_install_test.sh installs
# the packages into: a minimal system of this machine's Debian release, made
# by mmdebstrap from the archive apt uses here (its sources files), with
# nothing added but the packages the kit's packages depend on (read from
# their Depends fields, the kit's own left out). So the root shows whether
# the packages declare every dependency they need, and installing them into
# it needs no download. Cached in CACHE/<key>, where the key hashes the
# release, the sources and that package list; a finished root has a stamp,
# older roots are removed.
#   make_debian_root.sh CACHE DEB...        prints the root's folder
# Exit 77 (skipped) when mmdebstrap is absent or the machine is not Debian.
set -euo pipefail
cache=$1
shift
command -v mmdebstrap >/dev/null || { echo "SKIP: mmdebstrap is not installed" >&2; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: making a Debian root needs root" >&2; exit 77; }
. /etc/os-release
[ "${ID:-}" = debian ] && [ -n "${VERSION_CODENAME:-}" ] || { echo "SKIP: not a Debian release" >&2; exit 77; }

# The archive apt uses here: its active sources files.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || { echo "make_debian_root.sh: apt has no sources here" >&2; exit 1; }

# What the packages depend on, less the kit's own packages: the first of
# each set of alternatives, without version constraints.
own=""
for deb in "$@"; do
  [ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }
  own+=" $(dpkg-deb -f "$deb" Package)"
done
needed=$(for deb in "$@"; do dpkg-deb -f "$deb" Depends; done | tr ',' '\n' \
  | sed 's/|.*//; s/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$' | sort -u \
  | grep -vxF -f <(echo "$own" | tr ' ' '\n' | grep -v '^$') | paste -sd, -)

key=$( { echo "$VERSION_CODENAME $needed"; cat "${sources[@]}"; } | sha256sum | cut -c1-16)
root="$cache/$key"
if [ ! -f "$root.ready" ]; then
  mkdir -p "$cache"
  # Roots of other keys, and a root whose making was cut off.
  find "$cache" -mindepth 1 -maxdepth 1 ! -name "$key" ! -name "$key.log" -exec rm -rf {} +
  rm -rf "$root"
  echo "making the Debian root $root ($VERSION_CODENAME with $needed)" >&2
  # Packages this machine has downloaded already are taken from apt's cache
  # (hard links where the file system allows) instead of the network; dpkg
  # skips its syncs, as befits a root that is thrown away on a crash.
  mmdebstrap --variant=apt --include="$needed" --dpkgopt=force-unsafe-io \
    --setup-hook='mkdir -p "$1/var/cache/apt/archives"; for deb in /var/cache/apt/archives/*.deb; do [ -e "$deb" ] || continue; ln "$deb" "$1/var/cache/apt/archives/" 2>/dev/null || cp "$deb" "$1/var/cache/apt/archives/"; done' \
    "$VERSION_CODENAME" "$root" "${sources[@]}" >"$cache/$key.log" 2>&1 \
    || { tail -n 30 "$cache/$key.log" >&2; echo "make_debian_root.sh: mmdebstrap failed" >&2; rm -rf "$root"; exit 1; }
  touch "$root.ready"
fi
echo "$root"
