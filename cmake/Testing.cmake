# How a test program is declared (tests/).

# carve_add_unit_test(<target> SOURCES <file>... [LINK <library>...]
#                     [LABEL <label>] [TIMEOUT <seconds>] [DISCOVERY_TIMEOUT <seconds>]
#                     [OUTPUT_DIRECTORY <dir>] [EMULATOR <command>...])
#
# A GoogleTest program whose tests CTest finds by listing them, each labelled
# `unit` with 60 seconds to run unless told otherwise. EMULATOR runs it (and
# lists its tests) instead of the platform's emulator: a virtual X display, say.
function(carve_add_unit_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TIMEOUT;DISCOVERY_TIMEOUT;OUTPUT_DIRECTORY"
    "SOURCES;LINK;EMULATOR")
  set(settings LABEL TIMEOUT DISCOVERY_TIMEOUT)
  set(defaults unit 60 60)
  foreach(setting default IN ZIP_LISTS settings defaults)
    if(NOT arg_${setting})
      set(arg_${setting} ${default})
    endif()
  endforeach()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINK} GTest::gtest_main)
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
  endif()
  # Read when the tests are listed below, so set first.
  if(arg_EMULATOR)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${arg_EMULATOR}")
  endif()
  gtest_discover_tests(${target} PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT}
    DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
endfunction()

# carve_add_scripted_test(<target> <source>... [LINK <library>...]): a unit
# test program in the scripted module's directory (tests/native/scripted),
# linked to the module to reach its control side.
function(carve_add_scripted_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
  get_property(bin_dir GLOBAL PROPERTY CARVE_SCRIPTED_BIN_DIR)
  carve_add_unit_test(${target} SOURCES ${arg_UNPARSED_ARGUMENTS} LINK scripted_nativelayer ${arg_LINK}
    OUTPUT_DIRECTORY ${bin_dir})
endfunction()
