# vx_add_tests(NAME SOURCES... LIBS ...): one GoogleTest binary per folder,
# run from its folder's tests/data so fixtures are found by relative name.
function(vx_add_tests name)
  if(NOT VX_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(T_QT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
