# Runs the game headless for 120 frames and checks the screenshot, the log of start-up (its details with
# --verbose, and a plain launch's few lines), and the exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${PLINTHRA} --headless --verbose --frames 120 --fixed-dt 0.0166667 --data-dir ${WORK}/data
          --screenshot ${WORK}/last.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/last.png)
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${WORK}/last.png header LIMIT 24 HEX)
# PNG signature, then the IHDR chunk: width 540 (0x21c) and height 960 (0x3c0).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000021c000003c0")
  message(FATAL_ERROR "screenshot is not a 540x960 PNG: ${header}")
endif()
set(expected
  "change none -> ProcedureLaunch"
  "Launch: language"
  "Launch: sound settings applied"
  "change ProcedureLaunch -> ProcedureSplash"
  "change ProcedureSplash -> ProcedurePreload")
set(pos 0)
foreach(line ${expected})
  string(FIND "${out}" "${line}" at)
  if(at LESS pos)
    message(FATAL_ERROR "start-up log lacks '${line}' in order:\n${out}")
  endif()
  set(pos ${at})
endforeach()

# A plain launch says what a newcomer needs, one line each, and nothing that reads like a fault.
execute_process(
  COMMAND ${PLINTHRA} --headless --frames 120 --fixed-dt 0.0166667 --data-dir ${WORK}/plain
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "plain headless run exited ${rc}\n${out}\n${err}")
endif()
foreach(fact "offline \\(no game server" "data folder ${WORK}/plain" "Launch: language")
  if(NOT out MATCHES "${fact}")
    message(FATAL_ERROR "a plain launch should say '${fact}':\n${out}")
  endif()
endforeach()
foreach(noise "not sent" "change none -> ProcedureLaunch" "ALSA lib" "starting the")
  string(FIND "${out}${err}" "${noise}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a plain launch should not print '${noise}':\n${out}\n${err}")
  endif()
endforeach()

execute_process(COMMAND ${PLINTHRA} --no-such-flag RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no-such-flag")
  message(FATAL_ERROR "a bad flag should exit 2 with a message; got ${rc}: ${err}")
endif()
# A frame time the loop cannot step with is a bad flag too.
foreach(dt nan -nan inf -1 0 1e-30 1e9 abc)
  execute_process(COMMAND ${PLINTHRA} --headless --frames 1 --fixed-dt ${dt} --data-dir ${WORK}/data
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "fixed-dt")
    message(FATAL_ERROR "--fixed-dt ${dt} should exit 2 with a message; got ${rc}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${PLINTHRA} --headless --frames 1 --data-dir /proc/plinthra-no RESULT_VARIABLE rc
  OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "cannot create")
  message(FATAL_ERROR "an unwritable data folder should fail clearly; got ${rc}: ${err}")
endif()
