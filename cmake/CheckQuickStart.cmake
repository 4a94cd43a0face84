# Runs the README's quick start (or another program the README shows the output of, named by
# WHAT) in a fresh folder and compares what it prints with the README's block of its output,
# whole. Fails, showing both, when they differ or the program fails.
#
#   cmake -DPROGRAM=<quick start> -DEXPECTED=<quick_start.txt> -DFOLDER=<scratch folder>
#         [-DWHAT=<what the messages call it>] -P cmake/CheckQuickStart.cmake
foreach(variable IN ITEMS PROGRAM EXPECTED FOLDER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckQuickStart.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED WHAT)
  set(WHAT "the README's quick start")
endif()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${PROGRAM}
  WORKING_DIRECTORY ${FOLDER}
  OUTPUT_VARIABLE printed
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 0)
  message(NOTICE "${printed}${errors}")
  message(FATAL_ERROR "${WHAT} failed (${result})")
endif()
if(NOT printed STREQUAL expected)
  message(NOTICE "it prints:\n${printed}\nthe README shows:\n${expected}")
  message(FATAL_ERROR "${WHAT} does not print what the README shows")
endif()
file(REMOVE_RECURSE ${FOLDER})
message(STATUS "${WHAT} prints what the README shows")
