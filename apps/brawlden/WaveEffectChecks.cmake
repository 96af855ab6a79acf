# Checks on the wave fight's effect lines, included by CompareRuns.cmake with
# the first run's output in out1: the party's foot dust made an emitter and
# switched template, the weapon ribbons took samples, after-images were made
# and neither the live ones nor the spares outgrow trails x size; the
# leader's weapon glows.
foreach(line dust trails)
  if(line STREQUAL dust)
    set(re "fx: dust emitters ([0-9]+) switches ([0-9]+) emitting-steps ([0-9]+)")
  else()
    set(re "fx: trails ([0-9]+) size ([0-9]+) ribbons ([0-9]+) after-images live ([0-9]+) spare ([0-9]+) made ([0-9]+)")
  endif()
  if(NOT out1 MATCHES "${re}")
    message(FATAL_ERROR "no effect line matches \"${re}\" in:\n${out1}")
  endif()
  if(line STREQUAL dust)
    set(emitters ${CMAKE_MATCH_1})
    set(switches ${CMAKE_MATCH_2})
  else()
    set(trails ${CMAKE_MATCH_1})
    set(size ${CMAKE_MATCH_2})
    set(ribbons ${CMAKE_MATCH_3})
    set(live ${CMAKE_MATCH_4})
    set(spare ${CMAKE_MATCH_5})
    set(made ${CMAKE_MATCH_6})
  endif()
endforeach()
math(EXPR most "${trails} * ${size}")
# Each rule: a condition on the numbers read, then the fault it shows.
set(rules
  "emitters LESS 1|no dust emitter made"
  "switches LESS 1|the dust never switched template"
  "ribbons LESS 1|no ribbon sample taken"
  "made LESS 1|no after-image made"
  "live GREATER most|${live} after-images live, more than ${trails} x ${size}"
  "spare GREATER most|${spare} after-images spare, more than ${trails} x ${size}")
set(faults "")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} condition)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${rule}" ${bar} -1 fault)
  separate_arguments(condition)
  if(${condition})
    string(APPEND faults "${fault}; ")
  endif()
endforeach()
if(out1 MATCHES "fx: glow slot 0 rate 0[.]00 ")
  string(APPEND faults "the weapon glow emits nothing; ")
endif()
if(faults)
  message(FATAL_ERROR "effect lines: ${faults}in:\n${out1}")
endif()
