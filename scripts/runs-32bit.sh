#!/usr/bin/env bash
# Exits 0 when this host runs 32-bit x86 programs, 1 when it cannot. Many
# x86_64 kernels are built or booted without 32-bit support, and neither the
# kernel's version nor its configuration file tells that reliably, so the
# answer comes from running one: a 96-byte static ELF32 program that only
# exits with status 32 (so nothing but the real program can pass for it).
#
# Test switch: CARVE_32BIT_PROBE_BREAK=1 marks the program as one for no known
# machine, which every kernel refuses as a 64-bit-only host refuses the real
# one ("Exec format error"): the host is then taken as unable to run 32-bit code.
set -uo pipefail

machine='\x03\x00'  # EM_386
[ "${CARVE_32BIT_PROBE_BREAK:-}" != 1 ] || machine='\x00\x00'  # EM_NONE

header='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'  # ELF32, little-endian
header+='\x02\x00'"$machine"'\x01\x00\x00\x00'                      # executable, version 1
header+='\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00'          # entry 0x08048054, program headers at 52
header+='\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00'                  # one 32-byte program header,
header+='\x00\x00\x00\x00\x00\x00'                                  # no sections
segment='\x01\x00\x00\x00\x00\x00\x00\x00'                          # PT_LOAD of the whole file
segment+='\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00'  # at 0x08048000, 96 bytes
segment+='\x05\x00\x00\x00\x00\x10\x00\x00'                         # readable, executable
code='\xb8\x01\x00\x00\x00\xbb\x20\x00\x00\x00\xcd\x80'             # exit(32) through int 0x80

dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
printf "$header$segment$code" >"$dir/probe"
chmod +x "$dir/probe"
"$dir/probe" 2>/dev/null
[ $? -eq 32 ]
