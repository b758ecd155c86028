#!/bin/sh
# The program beside the null module, with no display for its error box: it
# binds every operation, runs until it asks for OpenGL, and says why it stops.
# Usage: program_test.sh <directory of the program and the null module>
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1/carveLabyrinth" 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status, expected 1; stderr: $errors"; exit 1; }
case $errors in
  *"the null backend has no OpenGL"*) ;;
  *) echo "FAIL: stderr does not give the reason: $errors"; exit 1 ;;
esac
