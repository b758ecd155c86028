#!/usr/bin/env bash
# The Windows zip as a user meets it, in a fresh Wine prefix: it holds
# carveLabyrinth.exe, nativelayer.dll, README.md and LICENSE in one folder;
# unpacked into the prefix's C: drive, the program started from another
# working directory shows the maze in an 800 x 600 client area, its window
# carries the maze icon, and it ends with status 0 when closed. Then again
# with the display scaled to 150 % (144 DPI): the client area grows with the
# scale to 1200 x 900 pixels and holds a pixel-exact maze of that size, one
# texel per pixel, and the system's icon size has grown too.
# Runs inside tests/tools/with-xvfb.sh and tests/windows/wine-session.sh, in a
# prefix of the zip's kind.
#
# Usage: windows-zip.sh <carveLabyrinth-<version>-win32.zip or -win64.zip> <dir of the host's xwin and mazecheck>
set -uo pipefail
zip=$(realpath "$1")
tools=$(realpath "$2")
folder=$(basename "$zip" .zip)
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL (windows zip): $*"; [ ! -s "$work/output" ] || sed 's/^/  program: /' "$work/output"; exit 1; }

unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/listed"
printf '%s\n' "$folder"/{carveLabyrinth.exe,nativelayer.dll,README.md,LICENSE} | sort >"$work/expected"
diff -u "$work/expected" "$work/listed" || fail "the zip's files differ"
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ] || fail "no Wine prefix"
unzip -q "$zip" -d "$WINEPREFIX/drive_c" || fail "unzip failed"
exe="C:\\$folder\\carveLabyrinth.exe"

MAZE=0xffffee00
PASSAGE=0xff000000
# Sets icon_sizes to the widths of the window's icons; fails unless every
# icon shows both maze colours and nothing else.
check_icon() {
  local values
  IFS=',' read -r -a values < <(xprop -id "$1" -notype -f _NET_WM_ICON 32x ' $0+' _NET_WM_ICON |
    sed 's/^_NET_WM_ICON *//' | tr -d ' ')
  [ "${#values[@]}" -gt 2 ] || fail "the window has no icon"
  icon_sizes=()
  local i=0 width height end walls passages
  while [ "$i" -lt "${#values[@]}" ]; do
    width=$((values[i])) height=$((values[i + 1]))
    end=$((i + 2 + width * height))
    [ "$end" -le "${#values[@]}" ] || fail "an icon of ${width}x$height is cut short"
    walls=0 passages=0
    for ((i = i + 2; i < end; i++)); do
      case ${values[i]} in
        "$MAZE") walls=$((walls + 1)) ;;
        "$PASSAGE") passages=$((passages + 1)) ;;
        *) fail "the ${width}x$height window icon has the colour ${values[i]}: not the maze icon" ;;
      esac
    done
    [ "$walls" -gt 0 ] && [ "$passages" -gt 0 ] || fail "the ${width}x$height window icon is of one colour"
    icon_sizes+=("$width")
  done
}

# run <label> <width> <height>: the program from another working directory,
# its client area and maze width x height; sets largest_icon.
run() {
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && exec "$WINE" "$exe" >"$work/output" 2>&1 </dev/null) &
  pid=$!
  local id size result=""
  id=$("$tools/xwin" wait carveLabyrinth 120) || fail "$1: no window titled carveLabyrinth"
  size=$("$tools/xwin" size "$id")
  [ "$size" = "$2 $3" ] || fail "$1: client area $size, not $2 $3"
  for _ in $(seq 1 40); do
    "$tools/xwin" capture "$id" "$work/shot.ppm"
    result=$("$tools/mazecheck" "$work/shot.ppm" "$2" "$3" 2>&1) && break
    sleep 0.5
  done
  [[ $result == ok:* ]] || fail "$1: no perfect $2 x $3 maze on screen: $result"
  check_icon "$id"
  largest_icon=$(printf '%s\n' "${icon_sizes[@]}" | sort -n | tail -n 1)
  "$tools/xwin" close "$id"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status after the close request"
  echo "$1: client area $2 $3, $result; window icons ${icon_sizes[*]} px, all maze"
}

run "96 DPI" 800 600
normal_icon=$largest_icon

"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "could not set LogPixels"
run "144 DPI" 1200 900
[ "$largest_icon" -gt "$normal_icon" ] ||
  fail "the icon size stayed $largest_icon px at 144 DPI: the scale did not reach the program"
echo "ok (windows zip): 4 files in $folder; the maze at 96 DPI 800 x 600 pixels, at 144 DPI 1200 x 900"
