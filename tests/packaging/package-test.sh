#!/usr/bin/env bash
# Runs a package's test once scripts/package.sh has made the package; without
# the package it says so and exits 77, which CTest counts as skipped.
#   package-test.sh [--32-bit] <package> <command...>
# --32-bit: the package holds a 32-bit program, so where this host runs no
# 32-bit programs the test is skipped, with a note, as well.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --32-bit ]; then
  shift
  if ! "$here/../../scripts/runs-32bit.sh"; then
    echo "this host cannot run 32-bit programs: the test of $(basename "$1") is skipped"
    exit 77
  fi
fi
[ -f "$1" ] || { echo "no $1: scripts/package.sh makes it"; exit 77; }
shift
exec "$@"
