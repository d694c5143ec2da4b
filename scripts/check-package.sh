#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it as a packager would: lintian shows
# no error and no warning, the desktop entry and the AppStream metadata
# validate, each manual page renders without a warning, and the package holds
# every file it should, with a kelmora-convert that runs.
# Usage: check-package.sh [BUILD_FOLDER]   (default build/package)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/package}
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Runs a check that must succeed and print nothing: some validators only hint
# at a problem, with a zero exit status.
quiet_check() {
  local what=$1
  shift
  local output
  if ! output=$("$@" 2>&1); then
    printf '%s\n' "$output"
    fail "$what"
  elif [[ -n "$output" ]]; then
    printf '%s\n' "$output"
    fail "$what (it printed the messages above)"
  else
    echo "ok: $what"
  fi
}

echo "==> Building the Debian package in $build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
       -DKELMORA_BUILD_TESTS=OFF -DKELMORA_BUILD_BENCHMARKS=OFF -DKELMORA_BUILD_FUZZERS=OFF \
       -DKELMORA_SANITIZE=OFF >/dev/null \
   || ! cmake --build "$build"; then
  echo "FAILED: the package build"
  exit 1
fi
rm -f "$build"/kelmora_*.deb
if ! (cd "$build" && cpack -G DEB); then
  echo "FAILED: cpack"
  exit 1
fi
packages=("$build"/kelmora_*.deb)
package=${packages[0]}

echo "==> lintian $package"
# Info and pedantic tags are shown but do not fail the check.
if lintian --fail-on error,warning --display-info --pedantic "$package"; then
  echo "ok: lintian"
else
  fail "lintian"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

echo "==> The files the package installs"
expected=(
  usr/bin/kelmora
  usr/bin/kelmora-convert
  usr/share/man/man1/kelmora.1.gz
  usr/share/man/man1/kelmora-convert.1.gz
  usr/share/applications/kelmora.desktop
  usr/share/metainfo/org.example.kelmora.metainfo.xml
  usr/share/doc/kelmora/copyright
  usr/share/doc/kelmora/changelog.gz
)
for side in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${side}x${side}/apps/kelmora.png")
done
for file in "${expected[@]}"; do
  [[ -f "$root/$file" ]] || fail "the package has no /$file"
done

quiet_check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/kelmora.desktop"
# appstreamcli fails on errors and warnings; validate-tree also checks that
# the launchable desktop entry is installed beside the metadata.
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  if appstreamcli validate --no-net "$metainfo"; then
    echo "ok: appstreamcli validate $(basename "$metainfo")"
  else
    fail "appstreamcli validate $(basename "$metainfo")"
  fi
done
if appstreamcli validate-tree --no-net "$root"; then
  echo "ok: appstreamcli validate-tree"
else
  fail "appstreamcli validate-tree"
fi

# man exits with status 0 even when groff warns, so any message fails. The
# pages hold UTF-8 text (AutoCAD's Russian vertex lines), hence a UTF-8 locale.
render_manual_page() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null
}
for page in "$root"/usr/share/man/man1/*.1.gz; do
  quiet_check "man -l $(basename "$page")" render_manual_page "$page"
done

convert_help=$("$root/usr/bin/kelmora-convert" --help) || fail "kelmora-convert --help exits with an error"
[[ "$convert_help" == Usage:\ kelmora-convert* ]] || fail "kelmora-convert --help prints no usage"

if ((failures > 0)); then
  echo "Package checks: $failures failed"
  exit 1
fi
echo "Package checks: all passed"
