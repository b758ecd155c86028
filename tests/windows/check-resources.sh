#!/usr/bin/env bash
# The resources of the built carveLabyrinth.exe, read back from the file:
# - VERSIONINFO: the project version as FILEVERSION and PRODUCTVERSION and
#   in the FileVersion and ProductVersion strings, ProductName carveLabyrinth,
#   a FileDescription;
# - the manifest: per-monitor DPI awareness v2 with the true/pm fallback,
#   UTF-8 as the active code page, the version 6 common controls;
# - the icon group 1: the maze icon at 16 to 256 pixels, 32 bits per pixel.
# - the manifest's identity: the program at the project version, for the
#   exe's own machine (x86 or amd64).
#   check-resources.sh <carveLabyrinth.exe> <version, as 1.2.3> <mingw triple>
set -euo pipefail
exe=$1
version=$2
triple=$3
case "$triple" in
  i686-*) architecture=x86 ;;
  x86_64-*) architecture=amd64 ;;
  *) echo "check-resources.sh: unknown triple $triple" >&2; exit 2 ;;
esac
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rc=$("$triple-windres" -i "$exe" -O rc) || { echo "FAIL: no resources read from $exe"; exit 1; }

IFS=. read -r major minor patch <<<"$version"
quad="$major, $minor, $patch, 0"
grep -qxF " FILEVERSION $quad" <<<"$rc" || fail "FILEVERSION is not $quad"
grep -qxF " PRODUCTVERSION $quad" <<<"$rc" || fail "PRODUCTVERSION is not $quad"
value() { sed -n "s/^ *VALUE \"$1\", \"\\(.*\\)\"\$/\\1/p" <<<"$rc"; }
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion is '$(value FileVersion)'"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion is '$(value ProductVersion)'"
[ "$(value ProductName)" = carveLabyrinth ] || fail "ProductName is '$(value ProductName)'"
[ -n "$(value FileDescription)" ] || fail "no FileDescription"

# The manifest's text: the string lines of resource 1 of type 24.
manifest=$(sed -n '/^1 24 /,/^END/p' <<<"$rc" | sed -n 's/^ *"\(.*\)"$/\1/p' | sed -e 's/\\n$//' -e 's/""/"/g')
[ -n "$manifest" ] || fail "no manifest resource"
expect() { grep -qE "$1" <<<"$manifest" || fail "the manifest lacks $2"; }
expect '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
  "per-monitor DPI awareness v2"
expect '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' "the true/pm fallback"
expect '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
  "UTF-8 as the code page"
expect 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"' "the version 6 common controls"
expect "<assemblyIdentity type=\"win32\" name=\"carveLabyrinth\" version=\"$major\\.$minor\\.$patch\\.0\" processorArchitecture=\"$architecture\"" \
  "the program's identity at the project version for $architecture"

# The icon group: one "width height colors pad", planes, bits line per image.
sizes=$(sed -n '/^1 14 /,/^END/p' <<<"$rc" | sed -n 's/^ *"\\\([0-7]*\)\\[0-7]*\\000\\000", 1, 32,.*/\1/p' |
  while read -r octal; do echo $((8#$octal == 0 ? 256 : 8#$octal)); done | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "the icon group holds sizes '$sizes'"

if [ "$failures" -eq 0 ]; then
  echo "ok: version $version for $architecture, per-monitor v2 DPI aware, UTF-8, common controls 6, icon of sizes $sizes"
fi
exit $((failures > 0))
