# The Linux installation: the program and its module lie together in
# lib/carveLabyrinth and bin/carveLabyrinth is a relative symbolic link to the
# program; the Debian package and the tar.gz are made of it.
set(program_dir lib/carveLabyrinth)
install(TARGETS carveLabyrinth RUNTIME DESTINATION ${program_dir} COMPONENT program)
install(TARGETS nativelayer LIBRARY DESTINATION ${program_dir} COMPONENT program)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin)
file(CREATE_LINK ../${program_dir}/carveLabyrinth ${CMAKE_CURRENT_BINARY_DIR}/bin/carveLabyrinth SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin/carveLabyrinth DESTINATION bin COMPONENT program)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/carveLabyrinth.desktop DESTINATION share/applications COMPONENT program)
foreach(size png IN ZIP_LISTS icon_sizes icon_pngs)
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT program)
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/carveLabyrinth.6.in carveLabyrinth.6 @ONLY)
set(manual ${CMAKE_CURRENT_BINARY_DIR}/carveLabyrinth.6.gz)
add_custom_command(OUTPUT ${manual}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/carveLabyrinth.6 > ${manual}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/carveLabyrinth.6)
install(FILES ${manual} DESTINATION share/man/man6 COMPONENT program)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION share/doc/carveLabyrinth COMPONENT doc)

# A Debian package is named in lower case, and its documentation folder,
# which holds the licence as `copyright`, after the package.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(CARVE_LICENSE_TEXT " ${license}")
configure_file(debian/copyright.in copyright @ONLY)
configure_file(debian/changelog.in changelog @ONLY)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_target(carve_package_docs ALL DEPENDS ${manual} ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog}
  DESTINATION share/doc/carvelabyrinth COMPONENT debian-doc EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR "DEB;TGZ")
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" system)
set(CPACK_PACKAGE_FILE_NAME carveLabyrinth-${PROJECT_VERSION}-${system})
set(CPACK_DEBIAN_PACKAGE_NAME carvelabyrinth)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CARVE_PACKAGE_MAINTAINER}")
# Section games asks for a program in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its module link come from dpkg-shlibdeps;
# SDL opens OpenGL itself, so that one is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# On Wayland the window's title bar is drawn by a libdecor plugin; without one
# the program keeps to X11 (Xwayland), where the compositor scales it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/debian/FinishDeb.cmake)
