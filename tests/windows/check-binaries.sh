#!/usr/bin/env bash
# The two files of the Windows program, as a bare Windows will load them:
#   check-binaries.sh <bin dir> <contract header dir> <i686-w64-mingw32|x86_64-w64-mingw32>
# - carveLabyrinth.exe is a program of the GUI subsystem for the triple's
#   machine: a 32-bit one (PE32) that can use the 4 GiB a 64-bit Windows gives
#   such a program, or a 64-bit one (PE32+); nativelayer.dll is of the same kind;
# - nativelayer.dll exports exactly the operations of the contract's two lists,
#   under their plain names (no stdcall decoration, no leading underscore);
# - neither needs a DLL of the compiler's run-time (libstdc++, libgcc, winpthread).
set -euo pipefail
bin=$1
contract=$2
triple=$3
objdump=$triple-objdump
case "$triple" in
  i686-*) magic="010b[[:space:]]*(PE32)" kind=PE32 ;;
  x86_64-*) magic="020b[[:space:]]*(PE32+)" kind=PE32+ ;;
  *) echo "check-binaries.sh: unknown triple $triple" >&2; exit 2 ;;
esac
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

exe_header=$($objdump -p "$bin/carveLabyrinth.exe")
grep -q "^Magic[[:space:]]*$magic" <<<"$exe_header" || fail "carveLabyrinth.exe is not $kind"
grep -q "^Subsystem[[:space:]]*00000002[[:space:]]*(Windows GUI)" <<<"$exe_header" ||
  fail "carveLabyrinth.exe is not of the GUI subsystem"
grep -q "^[[:space:]]*large address aware$" <<<"$exe_header" ||
  fail "carveLabyrinth.exe is limited to 2 GiB of address space"

dll_header=$($objdump -p "$bin/nativelayer.dll")
grep -q "^Magic[[:space:]]*$magic" <<<"$dll_header" || fail "nativelayer.dll is not $kind"

expected=$(printf '%s\n' '#include "NativeApi.h"' \
  '#define NAME(ret, name, params, args) native_##name' \
  '#define GL_NAME(kind, ret, webglName, name, params, args) native_gl_##name' \
  'NATIVE_OPERATIONS(NAME) GL_FUNCTIONS(GL_NAME)' |
  "$triple-g++-posix" -std=c++20 -E -P -I "$contract" -x c++ - |
  tr -s ' \t' '\n\n' | grep '^native_' | sort)
# The export table lists "[ordinal] name" between its header and the next section.
exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dll_header" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\)$/\1/p' | sort)
if [ "$expected" != "$exported" ]; then
  fail "nativelayer.dll exports differ from the contract:"
  diff <(echo "$expected") <(echo "$exported") | sed 's/^/  /' | head -20
fi

for file in carveLabyrinth.exe nativelayer.dll; do
  runtime=$($objdump -p "$bin/$file" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    grep -iE 'libstdc|libgcc|winpthread|libssp' || true)
  [ -z "$runtime" ] || fail "$file needs the compiler's run-time: $runtime"
done

count=$(echo "$expected" | wc -l)
if [ "$failures" -eq 0 ]; then
  echo "ok: $kind GUI program and module, large address aware; $count plain exports; no compiler run-time DLLs"
fi
exit $((failures > 0))
