# SPDX-License-Identifier: GPL-3.0-or-later
# add_kelmora_test(name SOURCES ... LIBS ... [QT])
# GoogleTest targets are discovered test by test; QT targets are Qt Test
# programs run on the offscreen platform. A cross build compiles GoogleTest
# from Debian's sources for the target and runs each test program once under
# its emulator (wine), as starting wine for every single case would take minutes.
if(CMAKE_CROSSCOMPILING)
  set(KELMORA_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${KELMORA_GOOGLETEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
include(KelmoraQtPlugins)

set(KELMORA_TEST_ENVIRONMENT "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")
if(WIN32)
  # Without a console Qt on Windows logs to the debugger, and Qt Test's report
  # would not reach the test runner.
  list(APPEND KELMORA_TEST_ENVIRONMENT "QT_FORCE_STDERR_LOGGING=1")
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING)
  # The offscreen platform on Windows reads fonts from one folder only; under
  # wine the windows are measured with the fonts the Linux tests use.
  set(KELMORA_TEST_FONT_DIR "Z:/usr/share/fonts/truetype/dejavu" CACHE STRING "Font folder of the window tests, as the Windows programs see it")
  list(APPEND KELMORA_TEST_ENVIRONMENT "QT_QPA_FONTDIR=${KELMORA_TEST_FONT_DIR}")
endif()

function(add_kelmora_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelmora::warnings kelmora::sanitizers)
  set(environment "${KELMORA_TEST_ENVIRONMENT}")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    kelmora_import_qt_plugins(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    else()
      gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${environment}" DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()
