# Runs the include check over a tree with planted faults and passes only if the check fails and
# names each fault listed in the tree's expected-faults.txt, and no other: a check that stops
# seeing one kind of fault, or starts flagging a sound include, fails here.
# Run as: cmake -DFIXTURE=<tree> -P ExpectFaults.cmake
if(NOT FIXTURE)
  message(FATAL_ERROR "ExpectFaults: pass -DFIXTURE=<tree with planted faults>")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DTREE=${FIXTURE} -P ${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "ExpectFaults: the check passed a tree with planted faults:\n${out}")
endif()

file(STRINGS ${FIXTURE}/expected-faults.txt expected REGEX "^[^#]")
string(REGEX MATCHALL "layer fault: [^\n]*" reported "${out}")
set(missing "")
foreach(line IN LISTS expected)
  list(FIND reported "layer fault: ${line}" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${line}")
  else()
    list(REMOVE_AT reported ${at})
  endif()
endforeach()
if(missing OR reported)
  string(REPLACE ";" "\n  " unexpected "${reported}")
  message(FATAL_ERROR "ExpectFaults: not named:${missing}\nnamed but not planted:\n  ${unexpected}\n"
                      "the check said:\n${out}")
endif()
list(LENGTH expected count)
message(STATUS "ExpectFaults: the check names each of the ${count} planted faults, and no other")
