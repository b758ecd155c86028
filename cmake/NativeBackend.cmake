# How a backend of the native module is built from its folder (src/native/<backend>).
#
# carve_add_native_backend(<backend>
#     SOURCES <file>...              the backend's own: its platform hooks and event translation
#     [LIBRARIES <library>...]       what they call
#     [COMPILE_OPTIONS <option>...] [COMPILE_DEFINITIONS <definition>...]
#     [MODULE]                       the loadable module, target nativelayer, beside the program
#     [MODULE_SOURCES <file>...] [MODULE_DEFINITIONS <definition>...]   the module's alone
#     [MODULE_TYPE EXECUTABLE]       a module linked as a program (a WebAssembly side module)
#     [LINK_OPTIONS <option>...] [EXPORT_MAP <version script>]          the module's link
#     [STATIC <target>])             a static library of the same objects, for tests in process
#
# The core every backend shares (NATIVELAYER_CORE_SOURCES, src/native/common)
# and the backend's SOURCES are compiled once, as nativelayer_<backend>_objects;
# the module and the static library are both made of those objects, and
# carve_add_native_module makes further modules of them.
function(carve_add_native_backend backend)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MODULE" "MODULE_TYPE;EXPORT_MAP;STATIC"
    "SOURCES;LIBRARIES;COMPILE_OPTIONS;COMPILE_DEFINITIONS;MODULE_SOURCES;MODULE_DEFINITIONS;LINK_OPTIONS")
  set(objects nativelayer_${backend}_objects)
  add_library(${objects} OBJECT ${NATIVELAYER_CORE_SOURCES} ${arg_SOURCES})
  target_include_directories(${objects} PUBLIC ${NATIVELAYER_CORE_DIR})
  target_link_libraries(${objects} PUBLIC native_api ${arg_LIBRARIES})
  # Helpers live in an anonymous namespace or in a header; nothing stray.
  set(compile_options -Wmissing-declarations ${arg_COMPILE_OPTIONS})
  target_compile_options(${objects} PRIVATE ${compile_options})
  target_compile_definitions(${objects} PRIVATE ${arg_COMPILE_DEFINITIONS})

  set(module_sources)
  foreach(file IN LISTS arg_MODULE_SOURCES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND module_sources ${file})
  endforeach()
  set(export_map ${arg_EXPORT_MAP})
  if(export_map)
    cmake_path(ABSOLUTE_PATH export_map BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_target_properties(${objects} PROPERTIES
    CARVE_COMPILE_OPTIONS "${compile_options}"
    CARVE_COMPILE_DEFINITIONS "${arg_COMPILE_DEFINITIONS}"
    CARVE_MODULE_SOURCES "${module_sources}"
    CARVE_MODULE_TYPE "${arg_MODULE_TYPE}"
    CARVE_LINK_OPTIONS "${arg_LINK_OPTIONS}"
    CARVE_EXPORT_MAP "${export_map}")

  if(arg_MODULE)
    carve_add_native_module(nativelayer ${backend} OUTPUT_DIRECTORY ${CARVE_BIN_DIR}
      DEFINITIONS ${arg_MODULE_DEFINITIONS})
  endif()
  if(arg_STATIC)
    add_library(${arg_STATIC} STATIC)
    target_link_libraries(${arg_STATIC} PUBLIC ${objects})
  endif()
endfunction()

# carve_add_native_module(<target> <backend> OUTPUT_DIRECTORY <dir> [OUTPUT_NAME <name>]
#                         [DEFINITIONS <definition>...])
#
# A loadable module of the backend's objects, named as this platform names the
# native module (CARVE_MODULE_PREFIX, CARVE_MODULE_SUFFIX) after OUTPUT_NAME
# (default nativelayer); DEFINITIONS are for its MODULE_SOURCES.
function(carve_add_native_module target backend)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "OUTPUT_DIRECTORY;OUTPUT_NAME" "DEFINITIONS")
  set(objects nativelayer_${backend}_objects)
  foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS MODULE_SOURCES MODULE_TYPE LINK_OPTIONS EXPORT_MAP)
    get_property(${property} TARGET ${objects} PROPERTY CARVE_${property})
  endforeach()
  if(MODULE_TYPE STREQUAL "EXECUTABLE")
    add_executable(${target} ${MODULE_SOURCES})
  else()
    add_library(${target} SHARED ${MODULE_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE ${objects})
  target_compile_options(${target} PRIVATE ${COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE ${COMPILE_DEFINITIONS} ${arg_DEFINITIONS})
  target_link_options(${target} PRIVATE ${LINK_OPTIONS})
  if(EXPORT_MAP)
    # Only the native_ operations leave the module.
    target_link_options(${target} PRIVATE -Wl,--version-script=${EXPORT_MAP})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${EXPORT_MAP})
  endif()
  if(NOT arg_OUTPUT_NAME)
    set(arg_OUTPUT_NAME nativelayer)
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_OUTPUT_NAME}
    PREFIX "${CARVE_MODULE_PREFIX}"
    SUFFIX "${CARVE_MODULE_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY}
    RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
endfunction()
