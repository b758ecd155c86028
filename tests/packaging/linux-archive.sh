#!/usr/bin/env bash
# The Linux tar.gz as a user meets it: it unpacks into one folder named like
# the archive, holding the installation tree (program and module together,
# bin/carveLabyrinth a relative link, the documents); the program started
# through the link from another working directory shows the maze and ends
# with status 0 when closed. Runs inside tests/tools/with-xvfb.sh.
#
# Usage: linux-archive.sh <carveLabyrinth-<version>-linux-x86_64.tar.gz> <tools dir>
set -u
archive=$(realpath "$1")
tools=$(realpath "$2")
folder=$(basename "$archive" .tar.gz)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (linux archive): $*"; exit 1; }

tops=$(tar -tzf "$archive" | cut -d/ -f1 | sort -u)
[ "$tops" = "$folder" ] || fail "the archive's top level is '$tops', not one folder $folder"
tar -xzf "$archive" -C "$work" || fail "tar could not unpack it"
root=$work/$folder
for file in lib/carveLabyrinth/carveLabyrinth lib/carveLabyrinth/libnativelayer.so \
  share/applications/carveLabyrinth.desktop share/doc/carveLabyrinth/LICENSE share/doc/carveLabyrinth/README.md; do
  [ -f "$root/$file" ] || fail "no $file"
done
[ "$(readlink "$root/bin/carveLabyrinth")" = ../lib/carveLabyrinth/carveLabyrinth ] || fail "bin/carveLabyrinth is no relative link"

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && env -u LD_LIBRARY_PATH "$here/../e2e/maze-window.sh" "$root/bin" "$tools" shows-maze) ||
  fail "the program from the unpacked archive"
echo "ok (linux archive): one folder $folder; the maze from its bin/carveLabyrinth"
