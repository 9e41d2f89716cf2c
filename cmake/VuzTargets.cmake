# Helpers shared by every folder of the build.

# Most of a compile here is parsing the same standard library (and, in the
# tests, GoogleTest) headers again and again: libraries and tests compile
# their files in batches, one translation unit per batch. File-local names
# must therefore differ across a library's (or a test executable's) files; a
# batch size of 0 puts every file of a target in one batch, which checks that.
option(VUZ_LIBRARY_UNITY_BUILD "Compile each library's files in batches" ON)
option(VUZ_TEST_UNITY_BUILD "Compile each test executable's files in batches" ON)
set(VUZ_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch (0: a whole target in one)")

# A batch includes its .cpp files, and GCC warns of every file-local class a
# member or base of which is then seen as if from a header.
function(vuz_batch_files target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VUZ_UNITY_BATCH_SIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A static library for one area; its folder's parent (or INCLUDE_ROOT) is on
# the include path, so code includes "core/vuzString.h", "common/base/GameAssert.h"
# and so on. DEPS are the lower libraries it needs, and only those.
# An area whose code is all in headers so far is an interface library.
function(vuz_library name)
  cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "SOURCES;DEPS" ${ARGN})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(ARG_INCLUDE_ROOT)
    set(parent ${ARG_INCLUDE_ROOT})
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${parent})
    if(VUZ_LIBRARY_UNITY_BUILD)
      vuz_batch_files(${name})
    endif()
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${parent})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# Every executable gets the zero-filling allocator in place of the global one.
function(vuz_use_allocator target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:vuz_memory>)
endfunction()

function(vuz_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vuz_use_allocator(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# A test executable: the tests' own folder on the include path, the files it
# writes inside the build tree. Test code is compiled for a quick build (the
# code under test keeps the build type's optimisation).
function(vuz_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  vuz_executable(${name} SOURCES ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/HeadlessEnvironment.cpp
    DEPS ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VUZ_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/tests/output")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -Og)
  endif()
  if(VUZ_TEST_UNITY_BUILD)
    vuz_batch_files(${name})
  endif()
endfunction()

# CTest counts each core as four parts (build/tests/cores.json, written at
# configure time by CMakeLists.txt): a test takes a core, and one that keeps
# the pace of a server it meets mostly waits and takes a part, leaving the
# core to others. Those taking a core also run at a lower priority
# (tests/HeadlessEnvironment.cpp), so that a paced test gets the processor
# when it needs it and keeps its length on a busy machine (its steps wait for
# what the servers do, not for times, so it holds there anyway).
set(VUZ_TEST_TAKES_A_CORE RESOURCE_GROUPS cores:4 ENVIRONMENT_MODIFICATION VUZ_TEST_NICE=set:10)
set(VUZ_TEST_TAKES_A_PART RESOURCE_GROUPS cores:1)

# Every CTest entry has a time limit (TIMEOUT), so that a test that hangs
# fails naming itself instead of holding the test command. Each is several
# times the entry's usual length on a busy 2-core machine, from what it
# costs: a suite entry a floor and a share per test (times its executable's
# VUZ_TEST_COST_PER_TEST; a larger share for suites that meet a server in
# real time) up to a most, a run of the real game (one entry a test) one
# limit far above the deadlines inside the runs, and the entries of their
# own theirs (tests/CMakeLists.txt). Beside other work on 8 cores (ctest
# -j 16, load about 50) the longest suite took 270 s, the longest suite
# meeting a server 248 s and the longest run 176 s; each limit is at least 6
# times what its entry took there, and all but three over 10. A checked
# build's tests run several times slower: VUZ_TEST_TIMEOUT_SCALE stretches
# every limit (scripts/sanitize.sh).
# The test test_timeouts fails on an entry without one.
set(VUZ_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor on every test's time limit")
set(VUZ_SUITE_TIMEOUT_FLOOR 600)
set(VUZ_SUITE_TIMEOUT_PER_TEST 60)
set(VUZ_SUITE_TIMEOUT_MOST 2400)
set(VUZ_RUN_TIMEOUT 1800)

# The limit of `seconds`, stretched for a checked build, into var.
function(vuz_timeout var seconds)
  math(EXPR scaled "${seconds} * ${VUZ_TEST_TIMEOUT_SCALE}")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()

# Registers the tests of a test executable that the GoogleTest filter
# TEST_FILTER selects with CTest, a suite per entry ("Suite.*"): the suite's
# tests run in one process (cmake/DiscoverTestSuites.cmake). PROPERTIES are
# set on every entry; TIMEOUT_PER_TEST replaces the share of the time limit
# each test adds. The tests are listed when the executable is linked. A
# test executable whose tests take long (they play levels or build data) has
# the property VUZ_TEST_COST_PER_TEST, so its suites start early, and get
# longer time limits.
function(vuz_discover_test_suites target)
  cmake_parse_arguments(ARG "" "TEST_FILTER;WORKING_DIRECTORY;TIMEOUT_PER_TEST" "PROPERTIES" ${ARGN})
  get_property(lists TARGET ${target} PROPERTY VUZ_SUITE_LISTS)
  if(NOT lists)
    set(lists 0)
  endif()
  math(EXPR lists "${lists} + 1")
  set_property(TARGET ${target} PROPERTY VUZ_SUITE_LISTS ${lists})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${lists}.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${lists}_include.cmake")
  string(REPLACE ";" " " properties "${ARG_PROPERTIES}")
  vuz_timeout(floor ${VUZ_SUITE_TIMEOUT_FLOOR})
  if(NOT ARG_TIMEOUT_PER_TEST)
    set(ARG_TIMEOUT_PER_TEST ${VUZ_SUITE_TIMEOUT_PER_TEST})
  endif()
  vuz_timeout(per_test ${ARG_TIMEOUT_PER_TEST})
  vuz_timeout(most ${VUZ_SUITE_TIMEOUT_MOST})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D "TEST_FILTER=${ARG_TEST_FILTER}"
      -D WORKING_DIRECTORY=${ARG_WORKING_DIRECTORY} -D OUT_FILE=${out} -D "TEST_PROPERTIES=${properties}"
      -D "COST_PER_TEST=$<TARGET_PROPERTY:${target},VUZ_TEST_COST_PER_TEST>"
      -D TIMEOUT_FLOOR=${floor} -D TIMEOUT_PER_TEST=${per_test} -D TIMEOUT_MOST=${most}
      -P ${CMAKE_SOURCE_DIR}/cmake/DiscoverTestSuites.cmake
    BYPRODUCTS ${out} VERBATIM)
  # A change of the listing script lists again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/DiscoverTestSuites.cmake)
  file(WRITE ${include} "if(EXISTS \"${out}\")\n  include(\"${out}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n  set_tests_properties(${target}_NOT_BUILT PROPERTIES TIMEOUT 60)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# One GoogleTest executable per area, registered with CTest suite by suite;
# runs of the real program test by test.
function(vuz_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  vuz_test_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  # Tests that need a real window (suite DeviceWindow, tests *InAWindow) run
  # under a virtual X server instead, and those of the stand-in service
  # (Standin*) or of prosody (Prosody*) take turns at their ports
  # (tests/CMakeLists.txt).
  vuz_discover_test_suites(${name}
    TEST_FILTER "-DeviceWindow.*:*.*InAWindow:Standin*:Prosody*:*Run.*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${VUZ_TEST_TAKES_A_CORE})
  # Runs of the real program (suites named *Run) take longest, each on its
  # own: a higher cost starts them first, even without the timings of an
  # earlier run. The window's starts under an X server of their own take a
  # part of a core (tests/CMakeLists.txt).
  vuz_timeout(run_timeout ${VUZ_RUN_TIMEOUT})
  gtest_discover_tests(${name}
    TEST_FILTER "*Run.*-*.*InAWindow:Standin*:Prosody*:WindowStartRun.*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60 PROPERTIES COST 50 TIMEOUT ${run_timeout} ${VUZ_TEST_TAKES_A_CORE})
endfunction()

# The sources of a folder (and of the named subfolders), picked up as files are added.
macro(vuz_glob_sources var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_dir ${ARGN})
    file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
    list(APPEND ${var} ${_found})
  endforeach()
endmacro()
