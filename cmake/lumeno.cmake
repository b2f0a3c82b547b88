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
  # A fuzz build's plug-in takes the sanitizers' and the fuzzer's symbols
  # from the harness that loads it.
  if(LUMENO_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  else()
    target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  endif()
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

# lumeno_add_fuzzer(NAME SOURCES... [LIBS targets...])
# A libFuzzer harness (LUMENO_FUZZ builds only): the program fuzz_NAME in the
# build's fuzz/ folder, its seed corpus the folder corpus/ beside the
# harness's CMakeLists.txt. A CTest test replays that corpus once, so that a
# seed that crashes is caught without fuzzing. fuzz/run finds every harness.
function(lumeno_add_fuzzer name)
  cmake_parse_arguments(FUZZER "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${FUZZER_SOURCES} ${FUZZER_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${FUZZER_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
    BUILD_RPATH "${LUMENO_LIB_DIR}")
  add_test(NAME ${target}_seeds
           COMMAND ${target} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
endfunction()
