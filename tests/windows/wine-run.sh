#!/usr/bin/env bash
# Runs a Windows test executable under Wine: the emulator CMake and CTest put
# in front of every cross-built test. The caller picks the prefix (WINEPREFIX).
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
