# SPDX-License-Identifier: GPL-3.0-or-later
# add_kelmora_test(name SOURCES ... LIBS ... [QT])
# GoogleTest targets are discovered test by test; QT targets are Qt Test
# programs run on the offscreen platform.
find_package(GTest REQUIRED)
include(GoogleTest)

set(KELMORA_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")

function(add_kelmora_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelmora::warnings kelmora::sanitizers)
  target_compile_definitions(${name} PRIVATE KELMORA_TEST_DATA_DIR="${KELMORA_TEST_DATA_DIR}")
  set(environment "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${environment}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
