#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kelmora for 64-bit Windows with MinGW-w64: a static Qt 6 from Debian's
# qt6-base source package (built once, cached outside the clone), then
# kelmora.exe and kelmora-convert.exe; runs the window tests under wine on the
# offscreen platform; packs kelmora-<version>-win64.zip and the per-user
# installer kelmora-<version>-win64.msi, both with the third-party notices and
# the list of sources, and Kelmora's source archive kelmora-<version>-src.tar.gz;
# then installs, starts and uninstalls the installer under wine, and has
# kelmora.exe from the zip round-trip the clipboard in an X session.
# Usage: build-windows.sh [--qt-only | --tests-only]
#   --qt-only     stop once the static Qt is built and installed
#   --tests-only  with the static Qt already built, build the programs and
#                 run their tests under wine, and stop there (the test command
#                 does this); exits 3 when there is no such Qt
# The first run takes about an hour on two cores (the Qt build). It ends with
# the three files, or with one line that says which step stopped it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

source scripts/windows-qt-cache.sh
jobs=${KELMORA_JOBS:-2}
mode=release
case "${1:-}" in
  "") ;;
  --qt-only) mode=qt ;;
  --tests-only) mode=tests ;;
  *) echo "Usage: build-windows.sh [--qt-only | --tests-only]" >&2; exit 2 ;;
esac

# The step under way, named in the last line when a command of it fails.
step="setting up"
trap 'status=$?; echo "build-windows.sh: stopped while $step (exit status $status); no release was made" >&2' ERR
set -E

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# apt-get source needs deb-src entries for the archive this machine already
# uses; add them beside the existing deb822 sources when there are none.
ensure_source_entries() {
  local sources=/etc/apt/sources.list.d/debian.sources
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  [[ -f $sources ]] || { echo "no deb-src entry and no $sources to copy one from" >&2; exit 1; }
  echo "Adding deb-src entries for the archive in $sources"
  sed -E 's/^Types:.*/Types: deb-src/' "$sources" | as_root tee /etc/apt/sources.list.d/kelmora-deb-src.sources >/dev/null
  as_root apt-get update -qq
}

# The Debian packages the static Qt is built with, and the options it is
# configured with besides its toolchain file and folder; SOURCES.txt in the
# packages names both, so that the same Qt can be built again.
qt_build_packages=(dpkg-dev g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev qt6-base-dev-tools)
# With Direct2D off, Qt 6.4 leaves the DirectWrite font database out of its
# Gui library while the Windows platform plugin still asks for it when
# DirectWrite 3 is on, and kelmora.exe fails to link; so that is off too.
qt_configure_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=ON -DFEATURE_png=ON -DFEATURE_freetype=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
)

# The unpacked qt6-base source in the cache, if there is one.
find_qt_source() {
  find "$qt_cache_dir/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# Qt remembers its toolchain file and hands it on to every project configured
# with its qt-cmake; keep that file beside the cache, so that the installed Qt
# does not depend on this clone, and up to date with it.
refresh_toolchain() {
  mkdir -p "$qt_cache_dir/toolchain"
  cp cmake/toolchains/mingw-w64-x86_64.cmake "$qt_cache_dir/toolchain/"
}

build_static_qt() {
  refresh_toolchain
  if static_qt_ready; then
    echo "Static Qt for MinGW-w64 already built: $qt_prefix"
    return
  fi
  install_missing "${qt_build_packages[@]}"
  ensure_source_entries

  mkdir -p "$qt_cache_dir/source"
  local qt_source
  qt_source=$(find_qt_source)
  if [[ -z $qt_source ]]; then
    (cd "$qt_cache_dir/source" && apt-get source qt6-base)
    qt_source=$(find_qt_source)
  fi

  local qt_build=$qt_cache_dir/build
  nice -n 19 cmake -S "$qt_source" -B "$qt_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_cache_dir/toolchain/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    "${qt_configure_options[@]}"
  nice -n 19 cmake --build "$qt_build" --parallel "$jobs"
  nice -n 19 cmake --install "$qt_build"
  touch "$qt_prefix/.kelmora-complete"
  echo "Static Qt for MinGW-w64 installed: $qt_prefix"
}

# Kelmora's options with that Qt, also written into SOURCES.txt.
kelmora_configure_options=(-DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_GUI=ON -DKELMORA_BUILD_TESTS=ON -DKELMORA_BUILD_BENCHMARKS=OFF)

build_kelmora() {
  install_missing g++-mingw-w64-x86-64-posix googletest wine64 zip fonts-dejavu-core qt6-translations-l10n
  nice -n 10 "$qt_prefix/bin/qt-cmake" -S "$source_dir" -B "$build_dir" -G Ninja "${kelmora_configure_options[@]}"
  nice -n 10 cmake --build "$build_dir" --parallel "$jobs"
}

# Every test of the build under wine: the core and kelmora-convert as in the
# windows preset, and the windows on the offscreen platform.
run_tests() {
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure
}

# Kelmora's source archive, of the commit built or, with changes not yet
# committed, of the work tree's tracked files as built (git stash create
# makes that tree without touching the work tree or the stash).
make_source_archive() {
  local archive=$1 prefix=$2
  source_commit="" source_uncommitted=false
  if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "Not a git work tree: no source archive made; SOURCES.txt names none of its commits" >&2
    return
  fi
  local tree
  source_commit=$(git -C "$source_dir" rev-parse HEAD)
  tree=$(git -C "$source_dir" stash create)
  if [[ -n $tree ]]; then
    source_uncommitted=true
    echo "Warning: the work tree has changes not committed; SOURCES.txt says so" >&2
  fi
  git -C "$source_dir" archive --format=tar.gz --prefix="$prefix/" -o "$archive" "${tree:-HEAD}"
  echo "Source archive: $archive"
}

pack() {
  install_missing zip wixl git python3 binutils
  local version product_version package staging qt_source
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
  # Windows Installer versions have three numbers.
  local major minor patch
  IFS=. read -r major minor patch _ <<<"$version."
  product_version=$major.${minor:-0}.${patch:-0}
  package=kelmora-$version-win64
  staging=$build_dir/package/$package
  rm -rf "$build_dir/package"
  mkdir -p "$staging"
  # qt_standard_project_setup puts a Windows build's programs in the top of the
  # build folder, beside the libraries they would load.
  cp "$build_dir/kelmora.exe" "$build_dir/kelmora-convert.exe" "$staging/"
  x86_64-w64-mingw32-strip "$staging/kelmora.exe" "$staging/kelmora-convert.exe"
  cp LICENSE "$staging/LICENSE.txt"

  make_source_archive "$build_dir/kelmora-$version-src.tar.gz" "kelmora-$version"
  qt_source=$(find_qt_source)
  [[ -f $qt_cache_dir/build/build.ninja ]] ||
    { echo "Qt's build folder $qt_cache_dir/build is gone: the notices are made from it" >&2; exit 1; }
  local source_state=()
  $source_uncommitted && source_state=(--uncommitted)
  echo "Writing THIRD-PARTY-NOTICES.txt and SOURCES.txt from the link maps and Qt's build:"
  python3 packaging/windows/make-notices.py --version "$version" \
    --program kelmora.exe=kelmora.map --program kelmora-convert.exe=kelmora-convert.map \
    --kelmora-source "$source_dir" --kelmora-build "$build_dir" \
    --qt-source "$qt_source" --qt-build "$qt_cache_dir/build" --qt-prefix "$qt_prefix" \
    "${qt_configure_options[@]/#/--qt-option=}" "${kelmora_configure_options[@]/#/--kelmora-option=}" \
    "${qt_build_packages[@]/#/--build-package=}" \
    --commit "$source_commit" "${source_state[@]}" \
    --source-archive "kelmora-$version-src.tar.gz" --output "$staging"

  rm -f "$build_dir/$package.zip" "$build_dir/$package.msi"
  (cd "$build_dir/package" && zip -q -r "../$package.zip" "$package")
  echo "Packed: $build_dir/$package.zip"
  # wixl finds its files by paths relative to the folder it runs in.
  (cd "$build_dir/package" &&
     wixl -a x64 -D Version="$product_version" -D PackageDir="$package" \
       -D IconFile="$(realpath --relative-to=. "$source_dir/packaging/windows/kelmora.ico")" \
       -o "../$package.msi" "$source_dir/packaging/windows/kelmora.wxs")
  echo "Installer: $build_dir/$package.msi"

  scripts/check-windows-install.sh "$build_dir/$package.msi" "$staging" "$version" "$product_version"
  install_missing xvfb openbox xclip xdotool x11-utils imagemagick unzip
  scripts/check-windows-clipboard.sh "$build_dir/$package.zip"
  release_files=("$build_dir/$package.zip" "$build_dir/$package.msi" "$build_dir/kelmora-$version-src.tar.gz")
}

build_dir=${KELMORA_WINDOWS_BUILD_DIR:-$source_dir/build/windows-gui}
if [[ $mode == tests ]]; then
  if ! static_qt_ready; then
    echo "No static Qt for MinGW-w64 in $qt_prefix: scripts/build-windows.sh --qt-only builds it (about an hour, once)" >&2
    trap - ERR
    exit 3
  fi
  refresh_toolchain
else
  step="building the static Qt"
  build_static_qt
  [[ $mode == qt ]] && exit 0
fi
step="building kelmora.exe and kelmora-convert.exe"
build_kelmora
step="running the tests under wine"
run_tests
[[ $mode == tests ]] && exit 0
step="packing the zip, the installer and the source archive, and trying the installer under wine"
pack
echo "Release made:"
printf '  %s\n' "${release_files[@]}"
