#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (preset "fuzz", clang) and runs them.
#   scripts/fuzz.sh smoke                 each target on its seed corpus, about a minute in all
#   scripts/fuzz.sh run TARGET SECONDS    one target for that long, with a work corpus kept in
#                                         $KELMORA_FUZZ_WORK (default ~/.cache/kelmora-fuzz)
#   scripts/fuzz.sh list                  the targets
# Fails on any finding; the input that caused it is kept and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(read_numbers_fuzzer read_lines_fuzzer number_format_fuzzer conversion_fuzzer engine_comparison_fuzzer)
smoke_seconds=${KELMORA_FUZZ_SMOKE_SECONDS:-15}
build_dir=build/fuzz

usage() {
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

build() {
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (scripts/install-dependencies.sh test installs it)" >&2
    exit 1
  fi
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
}

dictionary_of() {
  case $1 in
    conversion_fuzzer | engine_comparison_fuzzer) echo "-dict=fuzz/conversion.dict" ;;
    read_numbers_fuzzer) echo "-dict=fuzz/number.dict" ;;
  esac
}

# run_target TARGET SECONDS WORK_CORPUS: new inputs go to WORK_CORPUS, the
# committed seeds are only read.
run_target() {
  local target=$1 seconds=$2 work=$3
  local artifacts=$work/../findings-$target/
  mkdir -p "$work" "$artifacts"
  local log=$work/../$target.log
  local status=0
  # shellcheck disable=SC2046
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts" $(dictionary_of "$target") \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs
  runs=$(grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || true)
  if ((status != 0)); then
    echo "$target: FINDING after $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?') executions"
    grep -E 'property violated|ERROR:|SUMMARY|Test unit written' "$log" | head -n 8
    echo "  full log: $log"
    return 1
  fi
  echo "$target: ${runs:-?} executions in ${seconds}s without a finding"
}

case ${1:-} in
  smoke)
    build
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-fuzz-XXXXXX")
    failed=0
    for target in "${targets[@]}"; do
      run_target "$target" "$smoke_seconds" "$scratch/$target" || failed=1
    done
    if ((failed)); then
      echo "fuzz: findings kept in $scratch"
      exit 1
    fi
    rm -rf "$scratch"
    ;;
  run)
    (($# == 3)) || usage
    target=$2 seconds=$3
    [[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz: no target $target" >&2; usage; }
    build
    work_root=${KELMORA_FUZZ_WORK:-$HOME/.cache/kelmora-fuzz}
    run_target "$target" "$seconds" "$work_root/$target"
    ;;
  list)
    printf '%s\n' "${targets[@]}"
    ;;
  *)
    usage
    ;;
esac
