# What both Windows toolchains share: Debian's MinGW-w64 cross compilers for
# the triple MINGW_TRIPLE that cmake/mingw-w64-<arch>.cmake sets first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives the full C++ threading library; its winpthread
# is linked statically (cmake/platform/windows.cmake), so nothing extra ships.
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
