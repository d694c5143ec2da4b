# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and sanitizers as interface targets, linked PRIVATE by every target.
add_library(kelmora_warnings INTERFACE)
add_library(kelmora::warnings ALIAS kelmora_warnings)
target_compile_options(kelmora_warnings INTERFACE -Wall -Wextra -Wpedantic)

add_library(kelmora_sanitizers INTERFACE)
add_library(kelmora::sanitizers ALIAS kelmora_sanitizers)
if(KELMORA_SANITIZE)
  target_compile_options(kelmora_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kelmora_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# A Windows build made on Linux runs its programs under wine.
if(CMAKE_CROSSCOMPILING AND WIN32)
  include(KelmoraWine)
endif()
