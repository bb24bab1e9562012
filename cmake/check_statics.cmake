# Fails when product code keeps state in a mutable function-local static (or
# thread_local, bar those named below) or in a mutable variable at file
# scope: state a module keeps lives in a named owner at file scope
# (platform/module_state.h), which tests reset between tests. Constants
# (const, constexpr), static member functions, owners, references (to an
# owner's value) and the few process-wide variables named below pass.
# Run as: cmake -DROOT=<tree> -P check_statics.cmake
# Product code is every folder but the tests, benchmarks, fuzz harnesses and
# tools (and the build trees and this folder of checks).
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_statics: ROOT not set")
endif()

set(not_product build bench fuzz tools cmake)

# Variables that belong to the process rather than to a module, so that no
# reset may forget them: the owners' own list; the embedded files, registered
# before main; the installed backend; the private directory the end handlers
# remove (its path, its owner and whether it is ready), and whether those
# are installed; the file change count, which only
# rises so that a stamp never matches one taken before a change; the Qt
# surfaces whose drawing is not yet posted for painting, and the toolkit's
# event dispatcher that posts it, which live as long as the windows do.
set(process_wide
  platform/module_state.cpp:g_owners
  platform/resources.cpp:g_registered
  platform/backend.cpp:g_backend
  platform/files.cpp:g_privateRoot
  platform/files.cpp:g_privateRootReady
  platform/files.cpp:g_privateRootOwner
  platform/files.cpp:g_endHandlersInstalled
  platform/files.cpp:g_changes
  platform/qt/qt_dc.cpp:g_unposted
  platform/qt/qt_dc.cpp:g_watched)
# Function-local thread_local variables named here only, each a scratch or a
# memo that gives what it was made from, so that no reset can change a
# result: the working conics of the segments read last, the crossings of
# one oblique probe, the section probe's storage.
set(thread_scratch
  geometry/moldline.cpp:memo
  geometry/oblique.cpp:found
  geometry/outline.cpp:probe)
file(GLOB children LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
set(sources)
foreach(child IN LISTS children)
  if(NOT IS_DIRECTORY "${ROOT}/${child}" OR child IN_LIST not_product OR child MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE found "${ROOT}/${child}/*.h" "${ROOT}/${child}/*.cpp")
  list(APPEND sources ${found})
endforeach()

# Shows the line in hand (of the file `rel`) and counts it in `counter`.
macro(report counter)
  string(STRIP "${line}" shown)
  message("${rel}: ${shown}")
  math(EXPR ${counter} "${${counter}} + 1")
endmacro()

set(violations 0)
set(globals 0)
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
    report(violations)
  endforeach()

  # A thread_local inside a function keeps state as a static does.
  file(STRINGS "${src}" locals REGEX "^[ \t]+thread_local[ \t]")
  foreach(line IN LISTS locals)
    if(line MATCHES "^[ \t]+thread_local[ \t]+(const|constexpr)[ \t]")
      continue()
    endif()
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t]*(\[[^]]*\])?[ \t]*(=[^;]*|{[^;]*})?;" found "${line}")
    if("${rel}:${CMAKE_MATCH_1}" IN_LIST thread_scratch)
      continue()
    endif()
    report(violations)
  endforeach()

  # A declaration at file scope starts in the first column (namespaces are
  # not indented) and ends its line with ;, { or =.
  file(STRINGS "${src}" declarations REGEX "^[A-Za-z_[].*[;{=][ \t]*(//.*)?$")
  foreach(line IN LISTS declarations)
    string(REGEX REPLACE "[ \t]*//.*$" "" decl "${line}")
    string(REGEX REPLACE "^\\[\\[[^]]*\\]\\][ \t]*" "" decl "${decl}")
    if(decl MATCHES "^(namespace|using|typedef|template|friend|struct|class|union|enum|extern|static_assert|return)[ \t(\"]"
       OR decl MATCHES "operator")
      continue()
    endif()
    if(decl MATCHES "^((static|inline|thread_local)[ \t]+)*(const|constexpr|constinit[ \t]+const)[ \t]")
      continue()
    endif()
    # Template arguments may hold parentheses (std::function<void()>).
    set(previous "")
    while(NOT decl STREQUAL previous)
      set(previous "${decl}")
      string(REGEX REPLACE "<[^<>]*>" "" decl "${decl}")
    endwhile()
    if(decl MATCHES "^ModuleState[ \t]")
      continue()
    endif()
    # What comes before the initialiser: a function has parameters, a
    # reference owns nothing.
    string(REGEX REPLACE "[={;].*$" "" head "${decl}")
    if(head MATCHES "\\(" OR head MATCHES "&[ \t]*[A-Za-z_][A-Za-z0-9_:]*[ \t]*$")
      continue()
    endif()
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_:]*)[ \t]*(\\[[^]]*\\])?[ \t]*$" found "${head}")
    set(name "${CMAKE_MATCH_1}")
    if("${rel}:${name}" IN_LIST process_wide)
      continue()
    endif()
    report(globals)
  endforeach()
endforeach()

if(violations GREATER 0 OR globals GREATER 0)
  message(FATAL_ERROR "${violations} mutable function-local static(s) and ${globals} mutable file-scope "
                      "variable(s) in product code")
endif()
