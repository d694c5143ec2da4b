# SPDX-License-Identifier: GPL-3.0-or-later
# kelmora_import_qt_plugins(target): a program linked with a static Qt carries
# only the plugins it imports. The windows need the offscreen platform (tests
# and headless runs) beside the system's own, and the JPEG reader for the
# guide picture. A shared Qt loads its plugins at run time; nothing to do.
function(kelmora_import_qt_plugins target)
  if(NOT TARGET Qt6::Core)
    return()
  endif()
  get_target_property(qt_type Qt6::Core TYPE)
  if(NOT qt_type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(plugins "")
  foreach(plugin Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin Qt6::QJpegPlugin)
    if(TARGET ${plugin})
      list(APPEND plugins ${plugin})
    endif()
  endforeach()
  qt_import_plugins(${target} INCLUDE ${plugins})
endfunction()
