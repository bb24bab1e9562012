# Fails when the program FILE carries the tests' own templates or menus.
file(STRINGS "${FILE}" hits REGEX "dialog QTTEST|menu IDR_TEST")
if(hits)
  message(FATAL_ERROR "${FILE} carries test resources")
endif()
message("no test resources in ${FILE}")
