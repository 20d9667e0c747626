#!/usr/bin/env bash
# Makes the kit's Windows installer from its zip, so that both carry the same
# files: the zip is unpacked, wixl-heat lists its files as components of the
# installation folder, and wixl builds tqr7300-kit-<version>-x64.msi from
# those and tqr7300-kit.wxs (folder, Start-menu shortcuts, upgrade rule).
#   make_msi.sh ZIP OUT_FOLDER [VERSION]
# VERSION (major.minor.build) defaults to the zip's version with build 0; the
# tests make an older installer with it to check the upgrade.
set -euo pipefail
zip=$(realpath "$1") out=$2
here=$(cd "$(dirname "$0")" && pwd)
zip_name=$(basename "$zip" .zip)                   # tqr7300-kit-<version>-win64
kit_version=${zip_name#tqr7300-kit-}
kit_version=${kit_version%-win64}
version=${3:-$kit_version.0}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make_msi.sh: version $version is not major.minor.build" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tqr7300-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
[ -d "$work/$zip_name/bin" ] || { echo "make_msi.sh: $zip has no $zip_name/bin" >&2; exit 1; }
(cd "$work" && find "$zip_name" -type f | sort \
  | wixl-heat --var var.SourceDir -p "$zip_name/" --directory-ref INSTALLDIR --component-group KitFiles --win64) \
  >"$work/files.wxs"
# Every folder of the kit goes at uninstall, also one that holds only folders
# (python\): a component per folder removes it (component group KitFolders).
folders=$(echo INSTALLDIR; sed -n 's|.*<Directory Id="\([^"]*\)".*|\1|p' "$work/files.wxs")
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  for dir in $folders; do
    echo "<DirectoryRef Id=\"$dir\"><Component Id=\"remove_$dir\" Guid=\"*\" Win64=\"yes\">"
    echo "  <RemoveFolder Id=\"remove_$dir\" On=\"uninstall\"/>"
    echo "  <RegistryValue Root=\"HKLM\" Key=\"Software\\TQR7300 Kit\\Folders\" Name=\"$dir\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>"
    echo "</Component></DirectoryRef>"
  done
  echo '</Fragment><Fragment><ComponentGroup Id="KitFolders">'
  for dir in $folders; do echo "<ComponentRef Id=\"remove_$dir\"/>"; done
  echo '</ComponentGroup></Fragment></Wix>'
} >"$work/folders.wxs"
mkdir -p "$out"
out=$(cd "$out" && pwd)
msi="$out/tqr7300-kit-$kit_version-x64.msi"
# wixl takes the files' sources relative to the folder it runs in.
(cd "$work" && wixl --arch x64 -D Version="$version" -D SourceDir="$zip_name" -D Win64=yes \
  -o "$msi" "$here/tqr7300-kit.wxs" files.wxs folders.wxs)
echo "$msi"
