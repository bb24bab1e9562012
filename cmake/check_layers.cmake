# Fails when a source file includes a header of a higher layer than its own
# folder. Run as: cmake -DROOT=<tree> -P check_layers.cmake
# The order, lowest first; folders of one rank may include each other's
# headers only where the rank is shared (the program and the tools on top).
set(VX_LAYERS
  "platform resources"
  "model"
  "geometry"
  "formats"
  "wingshape"
  "display"
  "body"
  "wing"
  "mesh"
  "flap"
  "performance"
  "editor"
  "shell"
  "app tools bench fuzz")

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT not set")
endif()

set(rank 0)
foreach(layer IN LISTS VX_LAYERS)
  separate_arguments(folders UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS folders)
    set(RANK_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(violations 0)
foreach(layer IN LISTS VX_LAYERS)
  separate_arguments(folders UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(src IN LISTS sources)
      file(STRINGS "${src}" includes REGEX "^#include \"[A-Za-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([A-Za-z_]+)/.*" "\\1" target "${line}")
        if(DEFINED RANK_${target} AND RANK_${target} GREATER RANK_${folder})
          file(RELATIVE_PATH rel "${ROOT}" "${src}")
          message("${rel}: ${line} reaches up from ${folder} to ${target}")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layer order")
endif()
