#!/usr/bin/env bash
# The Debian package as a user meets it, on this machine's real dpkg:
# lintian finds no errors; the control fields carry the project version and
# the libraries dpkg-shlibdeps found, and recommend the libdecor plugin; `dpkg -i` installs it; /usr/bin/carveLabyrinth,
# started from another working directory, shows the maze and ends with status 0
# when closed; `dpkg -r` removes every file the package listed.
# Runs inside tests/tools/with-xvfb.sh; installing needs root or sudo without
# a password, and is skipped, with a note, without either.
#
# Usage: deb-package.sh <package.deb> <tools dir> <version>
set -u
deb=$(realpath "$1")
tools=$(realpath "$2")
version=$3
package=carvelabyrinth
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
installed=
as_root=()
cleanup() {
  [ -z "$installed" ] || "${as_root[@]}" dpkg -r "$package" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL (deb): $*"; exit 1; }

lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian reports errors"; }
echo "lintian: no errors ($(grep -c '^W:' "$work/lintian") warnings)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not the project's $version"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for library in libc6 libsdl2-2.0-0 libopenal1 libx11-6 libwayland-client0 libstdc++6 libgl1; do
  grep -qxF "$library" <<<"$depends" || fail "Depends lacks $library: $(field Depends)"
done
field Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF libdecor-0-plugin-1-cairo ||
  fail "Recommends lacks the libdecor plugin: $(field Recommends)"
dpkg-deb -c "$deb" | grep ' \./usr/share/doc/carvelabyrinth/copyright$' >/dev/null || fail "no copyright file"

if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "SKIP (deb): installing a package needs root or sudo without a password; only the package was checked"
    exit 0
  fi
fi
case $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) in
  "" | not-installed | config-files) ;;
  *) fail "$package is installed already; remove it (dpkg -r $package) before this test" ;;
esac

"${as_root[@]}" dpkg -i "$deb" >"$work/dpkg-i" 2>&1 || { cat "$work/dpkg-i"; fail "dpkg -i failed"; }
installed=1
dpkg -L "$package" >"$work/files"
grep -qx /usr/bin/carveLabyrinth "$work/files" || fail "the package has no /usr/bin/carveLabyrinth"

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && env -u LD_LIBRARY_PATH "$here/../e2e/maze-window.sh" /usr/bin "$tools" shows-maze) ||
  fail "the installed program"

"${as_root[@]}" dpkg -r "$package" >"$work/dpkg-r" 2>&1 || { cat "$work/dpkg-r"; fail "dpkg -r failed"; }
installed=
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "after dpkg -r the package is '$status'"
# What is left of the listed paths can only be folders other packages own.
left=0
while read -r path; do
  [ "$path" != /. ] || continue
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
    continue
  fi
  echo "left after dpkg -r: $path"
  left=$((left + 1))
done <"$work/files"
[ "$left" -eq 0 ] || fail "$left paths of the package are left"
echo "ok (deb): installed, the maze shown from /usr/bin/carveLabyrinth, removed without a trace ($(wc -l <"$work/files") paths)"
