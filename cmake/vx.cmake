# vx_add_tests(NAME SOURCES... LIBS ...): one GoogleTest binary per folder,
# run from its folder's tests/data so fixtures are found by relative name.
# CTest runs each test in its own process, and the whole binary twice more as
# one process, in order and shuffled, so a test that leans on what another
# left behind fails; every test starts from reset module state
# (platform/tests/forget_between_tests.cpp). WHOLE_SKIP names a GoogleTest
# filter of tests the whole-binary runs pass over: the wide tables of cases
# that share nothing between cases and take minutes under the sanitizers;
# they still run, each case in its own process.
function(vx_add_tests name)
  if(NOT VX_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "WHOLE_SKIP" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/platform/tests/forget_between_tests.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} vx_platform GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The whole-binary runs work, and keep their temporary files, in
  # directories of their own, apart from the single tests running at the same
  # time.
  set(qt_env)
  if(T_QT)
    set(qt_env "QT_QPA_PLATFORM=offscreen")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${qt_env}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
  foreach(run InOrder Shuffled)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_${run})
    file(MAKE_DIRECTORY ${dir})
    set(args)
    if(T_WHOLE_SKIP)
      list(APPEND args "--gtest_filter=-${T_WHOLE_SKIP}")
    endif()
    if(run STREQUAL "Shuffled")
      list(APPEND args --gtest_shuffle --gtest_random_seed=1)
    endif()
    set(env "TMPDIR=${dir}" ${qt_env})
    add_test(NAME ${name}.Whole${run} COMMAND ${name} ${args} WORKING_DIRECTORY ${dir})
    # A whole binary runs every test of its folder one after another (the
    # shell's Esc table alone drives each growing command to its third pump
    # twice): it has longer than a single test.
    set_tests_properties(${name}.Whole${run} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  endforeach()
endfunction()
