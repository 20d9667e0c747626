#!/usr/bin/env bash
# The steps of msi_under_wine_test.sh that run inside its Wine prefix
# ($WINEPREFIX), before and after the programs are started:
#   msi_wine_steps.sh WORK install OLDER_MSI MSI VERSION
#   msi_wine_steps.sh WORK use-and-remove MSI
# WORK holds zip-files (the zip's file list) and start_check.exe.
set -euo pipefail
work=$1 step=$2
shift 2
kit_dir="$WINEPREFIX/drive_c/Program Files/TQR7300 Kit"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }

msiexec() {  # msiexec /i|/x MSI: quiet, its log kept for a failure
  local action=$1 package log="$work/msiexec-$(basename "$2")-${1#/}.log"
  package=$(winepath -w "$2")
  wine msiexec "$action" "$package" /qn /l*v "$(winepath -w "$log")" \
    || { iconv -f UTF-16LE -t UTF-8 "$log" 2>/dev/null | tail -n 30 >&2 || true; echo "msiexec $action $2 failed" >&2; exit 1; }
  wineserver -w
}

# "DisplayName|DisplayVersion" of every uninstall entry of the kit.
kit_entries() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY_/ { if (name ~ /TQR7300 Kit/) print name "|" version; name = ""; version = "" }
    $1 == "DisplayName"    { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
    $1 == "DisplayVersion" { sub(/^ *DisplayVersion +REG_SZ +/, ""); version = $0 }
    END { if (name ~ /TQR7300 Kit/) print name "|" version }'
}

shortcuts() { find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*TQR7300*' 2>/dev/null | sort; }

case $step in
  install)
    older=$1 msi=$2 version=$3
    msiexec /i "$older"
    [ "$(kit_entries)" = "TQR7300 Kit|1.0.0" ] || fail "after the older install the uninstall entries are: $(kit_entries)"
    msiexec /i "$msi"
    entries=$(kit_entries)
    [ "$entries" = "TQR7300 Kit|$version" ] || fail "after the upgrade the uninstall entries are: $entries"
    echo "uninstall entry: $entries"
    (cd "$kit_dir" && find . -type f | sed 's|^\./||' | sort) >"$work/installed-files"
    diff -u "$work/zip-files" "$work/installed-files" || fail "the installed folder does not hold exactly the zip's files"
    echo "installed: $(wc -l <"$work/installed-files") files, the zip's"
    links=$(shortcuts)
    for name in "TQR7300 CAN Bus Utility.lnk" "TQR7300 Device Utility.lnk"; do
      echo "$links" | grep -qF "/TQR7300 Kit/$name" || fail "no Start-menu shortcut $name; found: $links"
    done
    echo "Start menu: $(echo "$links" | sed 's|.*/Start Menu/||' | tr '\n' ' ')"
    mkdir -p "$WINEPREFIX/drive_c/tqr7300-test"
    cp "$work/start_check.exe" "$WINEPREFIX/drive_c/tqr7300-test/"
    # The registry queries above started Wine before the display exists; a
    # wineserver (and desktop) still up from them would be shared by the
    # programs, which then cannot open a window and end at once.
    wineserver -w
    ;;
  use-and-remove)
    msi=$1
    echo "== the installed tqr7300-can.exe info on COM3"
    wine "C:\\Program Files\\TQR7300 Kit\\bin\\tqr7300-can.exe" info || fail "tqr7300-can.exe info failed"
    wineserver -w
    echo "== msiexec /x"
    msiexec /x "$msi"
    [ ! -e "$kit_dir" ] || fail "left behind: $(find "$kit_dir" | head)"
    [ -z "$(shortcuts)" ] || fail "Start-menu entries left behind: $(shortcuts)"
    [ -z "$(kit_entries)" ] || fail "uninstall entries left behind: $(kit_entries)"
    wine reg query 'HKLM\Software\TQR7300 Kit' >/dev/null 2>&1 && fail "the registry key HKLM\\Software\\TQR7300 Kit is left behind"
    echo "removed: no file, shortcut or registry entry left"
    ;;
  *) echo "usage: msi_wine_steps.sh WORK install|use-and-remove ..." >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
