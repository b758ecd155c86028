# The Windows program's resources (its icon, manifest and version), and its
# zip: the program, its module, README and LICENSE in one folder.
set(CARVE_VERSION_QUAD "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(CARVE_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(CARVE_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/carveLabyrinth.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/carveLabyrinth.exe.manifest.in ${CARVE_MANIFEST_FILE} @ONLY)
set(resources ${CMAKE_CURRENT_BINARY_DIR}/carveLabyrinth.rc)
if(icon_tool)
  set(CARVE_ICON_FILE ${icon_ico})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/carveLabyrinth.rc.in ${resources} @ONLY)
  add_dependencies(carveLabyrinth carve_icon)
else()
  message(WARNING "No CARVE_HOST_MAZE_ICON given: the Windows program is built without its icon")
  file(READ ${CMAKE_CURRENT_LIST_DIR}/carveLabyrinth.rc.in text)
  string(REGEX REPLACE "\n1 ICON [^\n]*" "" text "${text}")
  file(WRITE ${resources}.in "${text}")
  configure_file(${resources}.in ${resources} @ONLY)
endif()
target_sources(carveLabyrinth PRIVATE ${resources})
set_source_files_properties(${resources} TARGET_DIRECTORY carveLabyrinth PROPERTIES
  OBJECT_DEPENDS "${CARVE_MANIFEST_FILE};${CARVE_ICON_FILE}")

# The DLL without its import library, which nothing links.
install(TARGETS carveLabyrinth nativelayer
  RUNTIME DESTINATION . COMPONENT program
  ARCHIVE DESTINATION lib COMPONENT import-library EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT doc)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME carveLabyrinth-${PROJECT_VERSION}-${CARVE_WINDOWS_PACKAGE})
