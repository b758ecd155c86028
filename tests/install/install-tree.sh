#!/usr/bin/env bash
# The installation a user gets from `cmake --install <build> --prefix P`.
#
# Usage: install-tree.sh <build dir> <tools dir> <case>
#   layout      exactly the program, its module, the relative bin link, the
#               desktop entry (valid), the icons (PNGs of their folder's size),
#               the manual page and the documents; nothing of the tests or
#               benchmarks; removing what install_manifest.txt lists leaves
#               no file behind
#   relocated   P/bin/carveLabyrinth, started from another working directory
#               in a virtual X display, shows the maze and ends with status 0
#               when closed; after the whole prefix is moved, again
set -u
build=$1
tools=$2
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL ($case_name): $*"; exit 1; }

prefix=$work/first/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

case "$case_name" in
  layout)
    expected=(
      bin/carveLabyrinth
      lib/carveLabyrinth/carveLabyrinth
      lib/carveLabyrinth/libnativelayer.so
      share/applications/carveLabyrinth.desktop
      share/doc/carveLabyrinth/LICENSE
      share/doc/carveLabyrinth/README.md
      share/man/man6/carveLabyrinth.6.gz
    )
    for size in 16 24 32 48 64 128 256; do
      expected+=("share/icons/hicolor/${size}x${size}/apps/carveLabyrinth.png")
    done
    (cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/got"
    printf '%s\n' "${expected[@]}" | sort >"$work/expected"
    diff -u "$work/expected" "$work/got" >"$work/diff" || { cat "$work/diff"; fail "installed files differ"; }

    link=$(readlink "$prefix/bin/carveLabyrinth")
    [ "$link" = ../lib/carveLabyrinth/carveLabyrinth ] || fail "bin/carveLabyrinth points to '$link'"
    [ -x "$prefix/lib/carveLabyrinth/carveLabyrinth" ] || fail "the program is not executable"

    desktop-file-validate "$prefix/share/applications/carveLabyrinth.desktop" >"$work/validate" 2>&1 ||
      { cat "$work/validate"; fail "the desktop entry is not valid"; }
    [ ! -s "$work/validate" ] || { cat "$work/validate"; fail "desktop-file-validate has remarks"; }

    for size in 16 24 32 48 64 128 256; do
      png=$prefix/share/icons/hicolor/${size}x${size}/apps/carveLabyrinth.png
      got=$(identify -format '%m %wx%h' "$png" 2>&1)
      [ "$got" = "PNG ${size}x${size}" ] || fail "icon of ${size}x${size}: $got"
    done

    # The manual page reads without complaint.
    zcat "$prefix/share/man/man6/carveLabyrinth.6.gz" | grep -q '^\.TH CARVELABYRINTH 6 ' || fail "no manual page header"
    if command -v groff >/dev/null; then
      warnings=$(zcat "$prefix/share/man/man6/carveLabyrinth.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
      [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
    fi

    # Uninstalling as README says.
    xargs rm -f <"$build/install_manifest.txt"
    left=$(find "$prefix" \( -type f -o -type l \))
    [ -z "$left" ] || fail "left after uninstalling: $left"
    echo "ok: ${#expected[@]} files, relative link, valid desktop entry, icons, all removed by the manifest"
    ;;
  relocated)
    # Nothing but the prefix tells the program where its module is.
    unset LD_LIBRARY_PATH
    mkdir -p "$work/elsewhere"
    cd "$work/elsewhere" || fail "no working directory"
    "$here/../e2e/maze-window.sh" "$prefix/bin" "$tools" shows-maze || fail "the installed program, as installed"
    mkdir -p "$work/second"
    mv "$prefix" "$work/second/moved"
    [ ! -e "$prefix" ] || fail "the prefix was not moved"
    "$here/../e2e/maze-window.sh" "$work/second/moved/bin" "$tools" shows-maze || fail "the installed program, moved"
    echo "ok: the maze from the installed link and from the moved prefix"
    ;;
  *) fail "unknown case" ;;
esac
