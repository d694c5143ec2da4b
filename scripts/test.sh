#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kelmora and runs every test: the release
# build, the build under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a short run of each fuzz target on its seed corpus.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test || exit 1

export QT_QPA_PLATFORM=offscreen
summary=()
passed_total=0
failed_total=0
status=0

run_suite() {
  local preset=$1
  echo "==> Building and testing: $preset"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    echo "build failed: $preset"
    summary+=("$preset: build failed")
    status=1
    return
  fi
  local log
  log=$(mktemp)
  ctest --preset "$preset" 2>&1 | tee "$log"
  count_results "$preset" "$log"
}

# Adds the counts of ctest's summary line in the log to the totals.
count_results() {
  local preset=$1 log=$2
  local line passed failed total
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  if [[ -z "$line" ]]; then failed=1; total=1; fi
  passed=$((total - failed))
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  summary+=("$preset: $passed passed, $failed failed")
  ((failed == 0)) || status=1
  rm -f "$log"
}

run_suite release
run_suite sanitize
# The Windows build (MinGW-w64); its tests run under wine.
run_suite windows

# The windows too, built as the release is, with the static Qt for MinGW-w64
# that build-windows.sh keeps in its cache; without it, a line says so.
source scripts/windows-qt-cache.sh
windows_gui_note=""
if static_qt_ready; then
  echo "==> Building and testing: windows-gui (the static Qt in $qt_prefix)"
  log=$(mktemp)
  scripts/build-windows.sh --tests-only 2>&1 | tee "$log"
  count_results windows-gui "$log"
else
  windows_gui_note="Windows window tests not run: no static Qt for MinGW-w64 in $qt_prefix; scripts/build-windows.sh --qt-only builds it (about an hour, once)"
fi

if [[ -x scripts/fuzz.sh ]]; then
  echo "==> Fuzz targets: their corpus, then a fixed number of inputs from a fixed seed"
  if scripts/fuzz.sh smoke; then
    summary+=("fuzz: passed")
  else
    summary+=("fuzz: failed")
    failed_total=$((failed_total + 1))
    status=1
  fi
fi

if [[ -x scripts/check-package.sh ]]; then
  echo "==> Debian package checks"
  if scripts/check-package.sh; then
    summary+=("package: passed")
  else
    summary+=("package: failed")
    failed_total=$((failed_total + 1))
    status=1
  fi
fi

echo
printf '%s\n' "${summary[@]}"
[[ -n $windows_gui_note ]] && echo "$windows_gui_note"
echo "All tests: $passed_total passed, $failed_total failed"
exit $status
