# Run after a test executable is linked: lists its tests and writes one CTest
# entry per test suite, which runs the suite's tests in one process. An entry
# is named after the executable and the suite ("test_tools:LabLevel.*"): two
# executables may have suites of one name. Starting a process per test cost
# more than most tests: loading the graphics and sound libraries, and bringing
# up a GL context, again for each.
#
#   cmake -D TEST_EXECUTABLE=... -D TEST_FILTER=... -D WORKING_DIRECTORY=...
#         -D OUT_FILE=... -D TIMEOUT_FLOOR=... -D TIMEOUT_PER_TEST=... -D TIMEOUT_MOST=...
#         [-D TEST_PROPERTIES=...] [-D COST_PER_TEST=...] -P DiscoverTestSuites.cmake
#
# TEST_FILTER is a GoogleTest filter; a suite's entry keeps its negative
# patterns, so tests the filter leaves out stay out. TEST_PROPERTIES are
# extra properties for every entry, as set_tests_properties takes them. Each
# entry's COST is its number of tests times COST_PER_TEST (1 if empty),
# capped below the runs' 50, so the longest suites start first on a fresh
# build tree. Its TIMEOUT is TIMEOUT_FLOOR seconds and TIMEOUT_PER_TEST more
# for each test, times COST_PER_TEST, and at most TIMEOUT_MOST
# (cmake/VuzTargets.cmake).

foreach(var TEST_EXECUTABLE TEST_FILTER WORKING_DIRECTORY OUT_FILE TIMEOUT_FLOOR TIMEOUT_PER_TEST TIMEOUT_MOST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DiscoverTestSuites: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_filter=${TEST_FILTER}"
  WORKING_DIRECTORY "${WORKING_DIRECTORY}" TIMEOUT 60
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}\n${errors}")
endif()

set(negative "")
string(FIND "${TEST_FILTER}" "-" dash)
if(dash GREATER_EQUAL 0)
  string(SUBSTRING "${TEST_FILTER}" ${dash} -1 negative)
endif()

# A suite's line is "Suite." (a typed or parameterised one may add
# "  # TypeParam = ..."); its tests follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(current "${CMAKE_MATCH_1}")
    list(APPEND suites "${current}")
    set(count_${current} 0)
  elseif(current AND line MATCHES "^  [^ ]")
    math(EXPR count_${current} "${count_${current}} + 1")
  endif()
endforeach()

set(per_test 1)
if(COST_PER_TEST)
  set(per_test ${COST_PER_TEST})
endif()
get_filename_component(executable "${TEST_EXECUTABLE}" NAME)
set(content "")
foreach(suite IN LISTS suites)
  if(count_${suite} EQUAL 0)
    continue()
  endif()
  math(EXPR cost "${count_${suite}} * ${per_test}")
  math(EXPR timeout "${TIMEOUT_FLOOR} + ${cost} * ${TIMEOUT_PER_TEST}")
  if(timeout GREATER TIMEOUT_MOST)
    set(timeout ${TIMEOUT_MOST})
  endif()
  if(cost GREATER 49)
    set(cost 49)
  endif()
  string(APPEND content
    "add_test([==[${executable}:${suite}.*]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*${negative}]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${executable}:${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] COST ${cost} TIMEOUT ${timeout} ${TEST_PROPERTIES})\n")
endforeach()
file(WRITE "${OUT_FILE}" "${content}")
