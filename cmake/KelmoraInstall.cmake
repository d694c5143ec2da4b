# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules, desktop integration and the Debian package.
#   cmake --install <build> --prefix <folder>   installs the programs, their
#   manual pages, the .desktop entry, the icons and the AppStream metadata;
#   cpack -G DEB  (in the build folder) makes the package.
include(GNUInstallDirs)

set(kelmora_packaging "${PROJECT_SOURCE_DIR}/packaging")

# A Windows program's resources: packaging/windows/<program>.rc with the
# version information and the manifest made from <program>.manifest.in. A
# MinGW build also writes the program's link map beside it, which names every
# library member linked in; the third-party notices are made from it.
function(kelmora_add_windows_resources target)
  target_sources(${target} PRIVATE "${kelmora_packaging}/windows/${target}.rc")
  target_link_libraries(${target} PRIVATE kelmora::version)
  if(MSVC)
    # The manifest comes from the .rc; a second one from the linker would clash.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  elseif(MINGW)
    target_link_options(${target} PRIVATE "LINKER:-Map=${PROJECT_BINARY_DIR}/${target}.map")
  endif()
endfunction()

if(TARGET kelmora)
  install(TARGETS kelmora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

  if(WIN32)
    kelmora_add_windows_resources(kelmora)
    include(KelmoraQtPlugins)
    kelmora_import_qt_plugins(kelmora)
  elseif(UNIX AND NOT APPLE)
    install(FILES "${kelmora_packaging}/linux/kelmora.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    foreach(side IN LISTS KELMORA_ICON_SIZES)
      install(FILES "${PROJECT_SOURCE_DIR}/src/window_common/resources/icons/kelmora-${side}.png"
              DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps"
              RENAME kelmora.png)
    endforeach()
  endif()
endif()

if(TARGET kelmora-convert)
  install(TARGETS kelmora-convert RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  if(WIN32)
    kelmora_add_windows_resources(kelmora-convert)
  endif()
endif()

if(UNIX AND NOT APPLE)
  # Debian wants manual pages and the changelog compressed at the highest
  # level and without a time stamp, so that rebuilding gives the same bytes.
  find_program(KELMORA_GZIP gzip REQUIRED)
  set(kelmora_compressed "${PROJECT_BINARY_DIR}/packaging")
  set(kelmora_compressed_files "")
  function(kelmora_compress source compressed)
    add_custom_command(OUTPUT "${compressed}"
      COMMAND "${KELMORA_GZIP}" -9nc "${source}" > "${compressed}"
      DEPENDS "${source}"
      COMMENT "Compressing ${source}"
      VERBATIM)
  endfunction()

  set(kelmora_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/kelmora")
  kelmora_compress("${kelmora_packaging}/debian/changelog" "${kelmora_compressed}/changelog.gz")
  list(APPEND kelmora_compressed_files "${kelmora_compressed}/changelog.gz")
  install(FILES "${kelmora_compressed}/changelog.gz" "${kelmora_packaging}/debian/copyright"
          DESTINATION "${kelmora_doc_dir}")

  set(kelmora_manual_pages "")
  if(TARGET kelmora)
    list(APPEND kelmora_manual_pages kelmora.1)
    install(FILES "${kelmora_packaging}/linux/org.example.kelmora.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
  endif()
  if(TARGET kelmora-convert)
    list(APPEND kelmora_manual_pages kelmora-convert.1)
  endif()
  foreach(page IN LISTS kelmora_manual_pages)
    kelmora_compress("${PROJECT_BINARY_DIR}/packaging/man/${page}" "${kelmora_compressed}/${page}.gz")
    list(APPEND kelmora_compressed_files "${kelmora_compressed}/${page}.gz")
    install(FILES "${kelmora_compressed}/${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endforeach()
  add_custom_target(kelmora_compressed_docs ALL DEPENDS ${kelmora_compressed_files})
endif()

set(KELMORA_PACKAGE_MAINTAINER "Kelmora developers <kelmora@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR Kelmora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The package description: lines of at most 80 characters, an empty line
# between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [[
Kelmora turns the vertex lines that AutoCAD's LIST command prints for a
polyline into coordinate lists for other programs: the MapCad list (*.akt),
a numbered text list (*.txt) and a semicolon-separated list for spreadsheets
(*.csv).

The window program kelmora imports the copied vertex lines from the
clipboard, shows each list in its own pane and saves it to a file, or puts
the MapCad list on the clipboard; a guide window shows which lines of
AutoCAD's text window to copy. Its user interface is Russian.

The command-line converter kelmora-convert makes the same lists from a file
or standard input, for scripts and for many lists at once.]])
set(CPACK_PACKAGE_CONTACT "${KELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kelmora)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A native package: the Debian packaging lives in this repository, so the
# version has no Debian revision and the changelog is changelog.gz.
find_program(KELMORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
# Qt's own texts in Russian come from the translations package.
if(KELMORA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
else()
  # libqt6gui6 also carries the JPEG reader and the desktop platform plugins.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-translations-l10n")
endif()

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
