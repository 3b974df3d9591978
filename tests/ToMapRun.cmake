# Runs the game headless with --to-map and no frame limit: it must press Play by itself, reach the map's
# procedure and end there with exit 0 (a run that stops elsewhere never ends and times out), leaving the map's
# frame as its screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${PLINTHRA} --headless --verbose --to-map --fixed-dt 0.0166667 --data-dir ${WORK}/data
          --screenshot ${WORK}/map.png
  TIMEOUT 300 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the launch to the map exited '${rc}'\n${out}\n${err}")
endif()
foreach(line "-> ProcedureLogin" "-> ProcedureMain")
  string(FIND "${out}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the launch to the map never logged '${line}':\n${out}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/map.png)
  message(FATAL_ERROR "no screenshot of the map written")
endif()
