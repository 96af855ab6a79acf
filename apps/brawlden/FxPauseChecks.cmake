# The effects-on-pause scene's figures (CompareRuns.cmake's CHECK, the output
# in out1): the real-time particle system follows real time while the game
# stands still (1.00 s, within 0.05, from 2 s to 3 s); the cached effect is
# gone between 0.7 s and 0.8 s; the wiggle moves between lines while the
# game runs (up to 1 s and from 4.5 s) and stays while it stands still;
# each interface particle is drawn with four vertices.

# A figure with two decimals, as hundredths.
function(hundredths text out)
  string(REPLACE "." "" digits "${text}")
  math(EXPR value "${digits}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

foreach(at 2 3)
  if(NOT out1 MATCHES "fx: realtime particles time ([0-9]+[.][0-9][0-9]) at ${at}[.]00\n")
    message(FATAL_ERROR "no real-time particle line at ${at}.00 s")
  endif()
  hundredths(${CMAKE_MATCH_1} s${at})
endforeach()
math(EXPR followed "${s3} - ${s2}")
if(followed LESS 95 OR followed GREATER 105)
  message(FATAL_ERROR "the real-time particles moved ${followed} hundredths of a second from 2 s to 3 s, not 100")
endif()

if(NOT out1 MATCHES "fx: cached effect destroyed at ([0-9]+[.][0-9][0-9])\n")
  message(FATAL_ERROR "no cached effect line")
endif()
hundredths(${CMAKE_MATCH_1} gone)
if(gone LESS 70 OR gone GREATER 80)
  message(FATAL_ERROR "the cached effect went at ${CMAKE_MATCH_1} s, not within 0.70 to 0.80")
endif()

string(REGEX MATCHALL "fx: wiggle [^\n]+ at [0-9.]+\n" wiggles "${out1}")
set(previous "")
foreach(line IN LISTS wiggles)
  string(REGEX MATCH "fx: wiggle ([^\n]+) at ([0-9.]+)" _ "${line}")
  set(where "${CMAKE_MATCH_1}")
  hundredths(${CMAKE_MATCH_2} t)
  if(NOT previous STREQUAL "")
    # From the line at 1 s to the one at 4 s the game stands still.
    if(t GREATER 100 AND t LESS_EQUAL 400)
      if(NOT where STREQUAL previous)
        message(FATAL_ERROR "the wiggle moved at ${CMAKE_MATCH_2} s while the game stood still")
      endif()
    elseif(where STREQUAL previous)
      message(FATAL_ERROR "the wiggle stood still at ${CMAKE_MATCH_2} s while the game ran")
    endif()
  endif()
  set(previous "${where}")
endforeach()
list(LENGTH wiggles count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} wiggle lines")
endif()

# Each interface particle is one quad: four vertices.
string(REGEX MATCHALL "fx: canvas particles [0-9]+ vertices [0-9]+\n" canvases "${out1}")
list(LENGTH canvases count)
if(count LESS 2)
  message(FATAL_ERROR "expected a canvas particle line for each graphic, found ${count}")
endif()
foreach(line IN LISTS canvases)
  string(REGEX MATCH "particles ([0-9]+) vertices ([0-9]+)" _ "${line}")
  math(EXPR quads "${CMAKE_MATCH_1} * 4")
  if(NOT quads EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${CMAKE_MATCH_1} particles drawn with ${CMAKE_MATCH_2} vertices, not four each")
  endif()
endforeach()
