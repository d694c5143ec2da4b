# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh staging folder and checks that every file a
# Linux desktop needs is where it looks for it.
#   -DBUILD_DIR=<build> -DSTAGE=<folder> -DEXPECTED=<relative paths, |-separated>
string(REPLACE "|" ";" EXPECTED "${EXPECTED}")
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path IN LISTS EXPECTED)
  if(NOT EXISTS "${STAGE}/${path}")
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()

file(STRINGS "${STAGE}/share/applications/kelmora.desktop" entry)
foreach(line "Exec=kelmora" "Icon=kelmora" "Type=Application" "Name=Kelmora")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
