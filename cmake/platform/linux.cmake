# Settings for the Linux build: the program with its SDL2 + OpenAL Soft module,
# built and tested on the machine itself. Its host tools (maze_icon, xwin,
# mazecheck) serve the cross builds as well.

# libnativelayer.so beside the program (src/native/sdl).
set(CARVE_MODULE_PREFIX lib)
set(CARVE_MODULE_SUFFIX .so)
set(CARVE_NATIVE_BACKEND sdl)

# The test folders, each after those whose targets it uses: the scripted
# module (native/scripted) first. The program runs in a virtual X display
# (e2e), from its installed tree (install) and from its packages (packaging).
set(CARVE_TEST_DIRS
  tools native/common native/scripted native/sdl
  frame image maze presentation app startup startup/linux
  e2e install packaging)

macro(carve_prepare_tests)
  find_package(GTest REQUIRED)
endmacro()

set(CARVE_BENCH_DIRS bench)
