# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules, desktop integration and the Debian package.
#   cmake --install <build> --prefix <folder>   installs the programs, the
#   .desktop entry and the icons;  cpack -G DEB  (in the build folder) makes
#   the package.
include(GNUInstallDirs)

set(kelmora_packaging "${PROJECT_SOURCE_DIR}/packaging")

if(TARGET kelmora)
  install(TARGETS kelmora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

  if(WIN32)
    # Icon, version information and the manifest (common controls 6, asInvoker).
    target_sources(kelmora PRIVATE "${kelmora_packaging}/windows/kelmora.rc")
    include(KelmoraQtPlugins)
    kelmora_import_qt_plugins(kelmora)
    if(MSVC)
      # The manifest comes from the .rc; a second one from the linker would clash.
      target_link_options(kelmora PRIVATE /MANIFEST:NO)
    endif()
  elseif(UNIX AND NOT APPLE)
    install(FILES "${kelmora_packaging}/linux/kelmora.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    foreach(side IN LISTS KELMORA_ICON_SIZES)
      install(FILES "${PROJECT_SOURCE_DIR}/src/guide/resources/icons/kelmora-${side}.png"
              DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps"
              RENAME kelmora.png)
    endforeach()
  endif()
endif()

if(TARGET kelmora-convert)
  install(TARGETS kelmora-convert RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

set(KELMORA_PACKAGE_MAINTAINER "Kelmora developers <kelmora@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR Kelmora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelmora turns the vertex lines that AutoCAD's LIST command prints for a polyline into a MapCad list, a numbered text list and a semicolon-separated list.")
set(CPACK_PACKAGE_CONTACT "${KELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kelmora)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
find_program(KELMORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELMORA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # libqt6gui6 also carries the JPEG reader and the desktop platform plugins.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
endif()

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
