# Plays DEMO with GAME --timedemo and checks that it plays to its end, after
# at least MIN_TICKS ticks, and that the hero reaches level MIN_LEVEL in it:
# a demo that no longer matches the game loses its way and clears no level.
execute_process(COMMAND ${GAME} --timedemo ${DEMO} --trace ${TRACE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo did not play to its end (exit status ${status})")
endif()
if(NOT out MATCHES "ticks ([0-9]+)")
  message(FATAL_ERROR "no tick count in the output")
endif()
if(CMAKE_MATCH_1 LESS MIN_TICKS)
  message(FATAL_ERROR "the demo ran only ${CMAKE_MATCH_1} ticks, fewer than ${MIN_TICKS}")
endif()
file(READ ${TRACE} trace)
string(FIND "${trace}" "\"Level\":${MIN_LEVEL}," at)
if(at EQUAL -1)
  message(FATAL_ERROR "the hero never reached level ${MIN_LEVEL} in the demo")
endif()
