# Copies the demo files from SRC to DST; vx.ini only when DST has none.
file(GLOB files ${SRC}/*)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  if(name STREQUAL "vx.ini" AND EXISTS ${DST}/vx.ini)
    continue()
  endif()
  file(COPY ${f} DESTINATION ${DST})
endforeach()
