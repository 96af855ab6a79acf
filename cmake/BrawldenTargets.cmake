# Helpers that turn a folder into a static library or a test binary.
# Sources are collected per folder so that adding a file needs no edit here.

set(BD_WARNINGS -Wall -Wextra)

# The standard library's own deprecation noise (std::stable_sort calling the
# deprecated std::get_temporary_buffer in GCC 12's library) is silenced in
# that library header only, by a header read ahead of every source; see it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/include/StdlibDeprecations.h")
endif()

# bd_library(name dirs [DEPS public libs...] [PRIVATE_DEPS private libs...])
# `dirs` is one folder or a list ("realtime/kcp;realtime/net") when a
# library takes some subfolders of a folder and another library the rest.
function(bd_library name dirs)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(dir ${dirs})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${BD_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    # A folder with headers only (or none yet) still gives a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# bd_tests(name dir libs... [EXCLUDE regex]): one GoogleTest binary per test
# folder; EXCLUDE leaves out the sources whose path matches (a subfolder
# that has a binary of its own).
function(bd_tests name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${BD_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BD_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
