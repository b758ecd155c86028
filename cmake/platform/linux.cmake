# Settings for the Linux build: the program with its SDL2 + OpenAL Soft module,
# built and tested on the machine itself. Its host tools (maze_icon, xwin,
# mazecheck) serve the cross builds as well.

# libnativelayer.so beside the program (src/native/sdl).
set(CARVE_MODULE_PREFIX lib)
set(CARVE_MODULE_SUFFIX .so)
set(CARVE_NATIVE_BACKEND sdl)
# Only the contract's native_ operations leave an ELF module; the standard
# library's templates would otherwise leave with default visibility too.
set(CARVE_MODULE_VISIBILITY -fvisibility=hidden -fvisibility-inlines-hidden)
set(CARVE_MODULE_EXPORT_MAP ${PROJECT_SOURCE_DIR}/src/native/nativelayer.map)
# Beside it, the core on no window system at all, for tests (src/native/null).
set(CARVE_TEST_BACKENDS null)

# The test folders, each after those whose targets it uses: the scripted
# module (native/scripted) first. The program runs in a virtual X display
# (e2e), from its installed tree (install) and from its packages (packaging).
set(CARVE_TEST_DIRS
  tools native/common native/scripted native/null native/null/linux native/sdl
  frame frame/desktop frame/linux image maze presentation app startup startup/linux
  e2e install packaging)

macro(carve_prepare_tests)
  find_package(GTest REQUIRED)
endmacro()

set(CARVE_BENCH_DIRS bench)
