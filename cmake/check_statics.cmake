# Fails when product code keeps state in a mutable function-local static:
# state a module keeps lives in a named owner at file scope
# (platform/module_state.h), which tests reset between tests. Constants
# (static const, static constexpr) and static member functions pass.
# Run as: cmake -DROOT=<tree> -P check_statics.cmake
# Product code is every folder but the tests, benchmarks, fuzz harnesses and
# tools (and the build trees and this folder of checks).
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_statics: ROOT not set")
endif()

set(not_product build bench fuzz tools cmake)
file(GLOB children LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
set(sources)
foreach(child IN LISTS children)
  if(NOT IS_DIRECTORY "${ROOT}/${child}" OR child IN_LIST not_product OR child MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE found "${ROOT}/${child}/*.h" "${ROOT}/${child}/*.cpp")
  list(APPEND sources ${found})
endforeach()

set(violations 0)
foreach(src IN LISTS sources)
  file(RELATIVE_PATH rel "${ROOT}" "${src}")
  if(rel MATCHES "(^|/)tests/")
    continue()
  endif()
  # An indented static is inside a function or a class.
  file(STRINGS "${src}" statics REGEX "^[ \t]+static[ \t]")
  foreach(line IN LISTS statics)
    if(line MATCHES "^[ \t]+static[ \t]+(inline[ \t]+)?(const|constexpr)[ \t]")
      continue()
    endif()
    # A function: a name, its parameters closed on the line, then ; or {.
    if(line MATCHES "^[ \t]+static[ \t][^=]*[A-Za-z0-9_][ \t]*\\([^)]*\\)[ \t]*(const[ \t]*)?(;|{)")
      continue()
    endif()
    # The first line of a function whose parameters run on.
    if(line MATCHES "^[ \t]+static[ \t][^=;{]*[A-Za-z0-9_]\\([^)]*$")
      continue()
    endif()
    string(STRIP "${line}" shown)
    message("${rel}: ${shown}")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} mutable function-local static(s) in product code")
endif()
