# Runs the game twice with the same arguments and fails unless both runs
# print the same lines and every pattern in EXPECT (a list of regular
# expressions) matches the output; CHECK names a script run after that with
# the output in out1.
#   cmake -DGAME=<brawlden> -DARGS=<arguments, a list> -DEXPECT=<patterns> [-DCHECK=<script>] -P CompareRuns.cmake
foreach(run 1 2)
  execute_process(COMMAND ${GAME} ${ARGS} OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc${run}}:\n${out${run}}${err${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/run1.txt "${out1}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/run2.txt "${out2}")
  message(FATAL_ERROR "the two runs differ (run1.txt, run2.txt in ${CMAKE_CURRENT_BINARY_DIR})")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT out1 MATCHES "${pattern}")
    message(FATAL_ERROR "no line matches \"${pattern}\" in:\n${out1}")
  endif()
endforeach()
if(CHECK)
  include(${CHECK})
endif()
message(STATUS "${out1}")
