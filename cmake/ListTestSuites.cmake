# Run after a test program is linked: lists its GoogleTest cases and writes a
# CTest file with one test per test suite (all of a suite's cases run in one
# process, with a filter naming the suite). Starting a sanitizer-built Qt
# program costs more than most cases do, so one process per suite keeps the
# whole run short; a failing test's output still names the failing case.
#
# Inputs (-D): TEST_EXECUTABLE, CTEST_FILE, WORKING_DIRECTORY, TEST_TIMEOUT,
# TEST_ENVIRONMENT and TEST_ENVIRONMENT_MODIFICATION (;-lists, given with | for ;).
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" environment "${TEST_ENVIRONMENT}")
string(REPLACE "|" ";" modification "${TEST_ENVIRONMENT_MODIFICATION}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${listing_errors}")
endif()

# Suite lines start in the first column and end with a dot (a comment may
# follow for typed suites); case lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    if(NOT DEFINED cases_${suite})
      set(cases_${suite} 0)
    endif()
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

get_filename_component(program_name "${TEST_EXECUTABLE}" NAME)
set(content "# Written by ListTestSuites.cmake for ${program_name}; do not edit.\n")
foreach(suite IN LISTS suites)
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " TIMEOUT ${TEST_TIMEOUT}"
    # Until a run has recorded each test's time, CTest starts the suites with
    # the most cases first, so no long suite is left to run alone at the end.
    " COST ${cases_${suite}}"
    " ENVIRONMENT [==[${environment}]==]"
    " ENVIRONMENT_MODIFICATION [==[${modification}]==])\n")
endforeach()
if(NOT suites)
  string(APPEND content "add_test([==[${program_name}_has_no_tests]==] [==[${TEST_EXECUTABLE}]==])\n")
endif()
file(WRITE "${CTEST_FILE}" "${content}")
