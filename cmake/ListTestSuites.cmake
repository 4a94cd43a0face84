# Lists the test suites of a GoogleTest program for ctest: one ctest test per suite, named
# PREFIX.<suite> and running the program on that suite alone, so that ctest's lines stay short
# while GoogleTest's own output names each test by its sentence. Run after each link of the
# program; writes OUTPUT, touching it only when the list changed.
#
#   cmake -DPROGRAM=<test program> -DPREFIX=<layer> -DOUTPUT=<file> -DTIMEOUT=<seconds>
#         -P cmake/ListTestSuites.cmake
foreach(variable IN ITEMS PROGRAM PREFIX OUTPUT TIMEOUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ListTestSuites.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# A suite's line starts with its name and a dot (a comment on its type parameter may follow);
# its tests follow, indented. Only the names are taken, as the comments and the tests' value
# comments may hold anything, brackets too, which a CMake list does not keep whole.
get_filename_component(folder ${PROGRAM} DIRECTORY)
string(REGEX MATCHALL "\n[^ #.\n]+\\.( |\n)" suites "\n${listing}\n")
set(tests "")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n(.*)\\.[ \n]$" "\\1" suite "${suite}")
  string(APPEND tests
    "add_test([=[${PREFIX}.${suite}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([=[${PREFIX}.${suite}]=] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${folder}]==] TIMEOUT ${TIMEOUT})\n")
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test suite")
endif()

file(WRITE ${OUTPUT}.new "${tests}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
