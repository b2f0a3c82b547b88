# Plug-in code is plain procedural code: no exceptions, no run-time type
# information. The frame's objects are compiled with the same flags.
set(LUMENO_PLUGIN_CXX_FLAGS -fno-exceptions -fno-rtti)

# lumeno_add_plugin(NAME SOURCES...)
# A plug-in is a module library named exactly as its deliverable (no "lib"
# prefix), placed in the plug-ins folder, linked against the platform and
# carrying its own copy of the frame.
function(lumeno_add_plugin name)
  add_library(${name} MODULE ${ARGN} $<TARGET_OBJECTS:plugin_frame_objects>)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${LUMENO_PLUGIN_DIR}
    BUILD_RPATH "$ORIGIN/../lib")
  target_link_libraries(${name} PRIVATE pf plugin_frame_headers)
  target_compile_options(${name} PRIVATE ${LUMENO_PLUGIN_CXX_FLAGS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
endfunction()

# lumeno_add_page_test(NAME SOURCES... PLUGINS plug-in...)
# An end-to-end test of pages: a GoogleTest program that drives the lumeno
# host (tests/support/lumeno_run.h), built after the host and the plug-ins
# it names, with LUMENO_BIN set to the host.
function(lumeno_add_page_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PLUGINS")
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE GTest::gtest_main nlohmann_json::nlohmann_json)
  target_compile_definitions(${name} PRIVATE LUMENO_BIN="$<TARGET_FILE:lumeno>"
                                             LUMENO_PLUGIN_DIR="${LUMENO_PLUGIN_DIR}")
  add_dependencies(${name} lumeno ${ARG_PLUGINS})
  gtest_discover_tests(${name})
endfunction()
