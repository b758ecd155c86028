# Settings for the web build (Emscripten): the program becomes a page, its
# native module a WebAssembly side module the page opens at start-up.

# Emscripten's optimiser runs on the machine's node, which finds its parser
# (acorn) only through NODE_PATH; Debian keeps it in /usr/share/nodejs.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()

# The program is a main module: the native module links against its memory,
# its C and C++ run-times and the browser bindings it carries.
# Errors travel as C++ exceptions up to the top-level handler, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sWASM_BIGINT)

# Test programs run under node. This node rejects the emulator emcmake sets,
# and node's own fetch cannot read the .wasm beside a test from disk.
find_program(CARVE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CARVE_NODE};--no-experimental-fetch)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
