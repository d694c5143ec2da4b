# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows programs of a cross build under wine (Debian's wine64):
# headless, without wine's debug output, in a wine prefix inside the build
# folder, and as the user nobody when started by root. Sets
# CMAKE_CROSSCOMPILING_EMULATOR, so add_test and the Qt tests use it.
find_program(KELMORA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(KELMORA_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT KELMORA_WINE OR NOT KELMORA_WINESERVER)
  message(STATUS "wine not found: the Windows tests cannot run here")
  return()
endif()
set(KELMORA_WINE_HOME "${PROJECT_BINARY_DIR}/wine")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${PROJECT_BINARY_DIR}/wine-run.sh"
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run.sh")
