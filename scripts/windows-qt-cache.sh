# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by build-windows.sh and test.sh: where the static Qt for MinGW-w64
# that build-windows.sh builds is kept, outside the clone, and whether it is
# complete.
qt_cache_dir=${KELMORA_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelmora/qt6-mingw}
qt_prefix=$qt_cache_dir/install

static_qt_ready() {
  [[ -f $qt_prefix/.kelmora-complete && -x $qt_prefix/bin/qt-cmake ]]
}
