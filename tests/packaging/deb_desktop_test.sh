#!/usr/bin/env bash
# The utilities package's desktop integration as the desktop's own checkers
# see it: desktop-file-validate on each menu entry and appstreamcli validate
# on the metainfo print nothing; every entry names a program and an icon the
# package has, in the hicolor theme as SVG and in each usual PNG size, each
# PNG of the size its folder says.
#   deb_desktop_test.sh UTILITIES_DEB
# Exit 77 (skipped) when a validator is absent.
set -euo pipefail
deb=$1
for tool in dpkg-deb desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$deb" ] || { echo "no package $deb (run scripts/package.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/tqr7300-desktop.XXXXXX)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/stage"
share="$work/stage/usr/share"
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }

entries=("$share"/applications/*.desktop)
[ "${#entries[@]}" -eq 2 ] && [ -f "${entries[0]}" ] || fail "two desktop entries expected, found: ${entries[*]}"
for entry in "${entries[@]}"; do
  name=$(basename "$entry")
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$report" ] || fail "desktop-file-validate $name: $report"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$work/stage/usr/bin/$program" ] || fail "$name: Exec=$program is not a program in usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$name: no scalable icon $icon.svg"
  for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ -f "$png" ]; then
      [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is $(identify -format '%wx%h' "$png")"
    else
      fail "$name: no ${size}x${size} icon $icon.png"
    fi
  done
  echo "$name: valid, runs $program, icon $icon (SVG and 8 PNG sizes)"
done

metainfo=("$share"/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo in usr/share/metainfo"
for file in "${metainfo[@]}"; do
  # --pedantic: not even a hint is left; --no-net: nothing is fetched.
  report=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1) \
    || fail "appstreamcli validate $(basename "$file") failed"
  echo "$report" | grep -qE '^[EWIP]: ' && fail "appstreamcli validate $(basename "$file"): $report"
  for launchable in $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$file"); do
    [ -f "$share/applications/$launchable" ] || fail "$(basename "$file"): launchable $launchable is not in the package"
  done
  echo "$(basename "$file"): $(echo "$report" | tail -1)"
done
[ "$failures" -eq 0 ] || exit 1
