# Fails when code outside model/ reaches a record slot by its number: the
# slots are read and written by their names in model/records.h (or in the
# header of the subsystem that owns them), tests included. Array sizes in a
# declaration are not slots, and the display list's test of which options an
# object keeps is about slot numbers as such. Run as:
# cmake -DROOT=<tree> -P check_slots.cmake
set(VX_SLOT_FOLDERS platform resources geometry formats wingshape display body wing mesh flap performance
    editor shell app tools bench fuzz)
# A call of a record accessor, or an index of a record array, with a literal.
set(VX_RAW_SLOT
  "(\\.|->)(option|c|ic|request|SetFileName)\\( *[0-9]+ *[),]|(^|[^A-Za-z_])(objectFlags|outputOptions|constants|intConstants|outputRequest|options|ints|fileNames)\\[ *[0-9]+ *\\]")

if(NOT ROOT)
  message(FATAL_ERROR "check_slots: ROOT not set")
endif()

set(violations 0)
foreach(folder IN LISTS VX_SLOT_FOLDERS)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${ROOT}" "${src}")
    if(rel STREQUAL "display/tests/display_list_test.cpp")
      continue()
    endif()
    file(STRINGS "${src}" lines REGEX "${VX_RAW_SLOT}")
    foreach(line IN LISTS lines)
      if(line MATCHES "(int|double)[ \t]+(ints|options|constants)\\[ *[0-9]+ *\\][ \t]*=[ \t]*{}")
        continue()
      endif()
      string(REGEX MATCH "${VX_RAW_SLOT}" raw "${line}")
      message("${rel}: ${raw} names a slot by its number")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} slot(s) reached by number")
endif()
