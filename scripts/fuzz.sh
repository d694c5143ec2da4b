#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (preset "fuzz", clang) and runs them.
#   scripts/fuzz.sh smoke                 each target replays its committed corpus, then runs a
#                                         fixed number of inputs from a fixed seed: the same
#                                         verdict on every run
#   scripts/fuzz.sh run TARGET SECONDS    one target for that long from a fresh random seed, with
#                                         a work corpus kept in $KELMORA_FUZZ_WORK
#                                         (default ~/.cache/kelmora-fuzz)
#   scripts/fuzz.sh keep TARGET INPUT NAME  minimises a finding and commits it to the target's
#                                         corpus as fuzz/corpus/TARGET/NAME, a regression case
#   scripts/fuzz.sh list                  the targets
# Fails on any finding; the input that caused it is kept and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(read_numbers_fuzzer read_lines_fuzzer number_format_fuzzer conversion_fuzzer engine_comparison_fuzzer)
smoke_seed=1
# Runs a target: the smoke turns address randomisation off, since compares of
# addresses steer libFuzzer's mutations and would make each run differ.
launcher=()
build_dir=build/fuzz

usage() {
  sed -n '3,13p' "$0" | sed 's/^# \{0,1\}//'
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

# Inputs each target runs in the smoke after its corpus, about 15 seconds on
# a quiet machine of two cores.
smoke_runs_of() {
  case $1 in
    number_format_fuzzer) echo 10000 ;;
    conversion_fuzzer | engine_comparison_fuzzer) echo 3000 ;;
    *) echo 5000 ;;
  esac
}

dictionary_of() {
  case $1 in
    conversion_fuzzer | engine_comparison_fuzzer) echo "-dict=fuzz/conversion.dict" ;;
    read_numbers_fuzzer) echo "-dict=fuzz/number.dict" ;;
  esac
}

# run_target TARGET WORK_CORPUS LIMITS...: new inputs go to WORK_CORPUS, the
# committed corpus is only read. LIMITS are libFuzzer's -runs/-seed or
# -max_total_time options.
run_target() {
  local target=$1 work=$2
  shift 2
  local artifacts=$work/../findings-$target/
  mkdir -p "$work" "$artifacts"
  local log=$work/../$target.log
  local status=0
  # shellcheck disable=SC2046
  "${launcher[@]}" "$build_dir/fuzz/$target" "$@" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts" $(dictionary_of "$target") \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs seconds
  runs=$(grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || true)
  seconds=$(grep -oE '^Done [0-9]+ runs in [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  if ((status != 0)); then
    echo "$target: FINDING after $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?') executions"
    grep -E 'property violated|ERROR:|SUMMARY|Test unit written' "$log" | head -n 8
    echo "  full log: $log"
    echo "  keep it as a regression case: scripts/fuzz.sh keep $target <the test unit> <a name>"
    return 1
  fi
  echo "$target: ${runs:-?} executions in ${seconds:-?}s without a finding"
}

case ${1:-} in
  smoke)
    build
    if setarch "$(uname -m)" -R true 2>/dev/null; then
      launcher=(setarch "$(uname -m)" -R)
    else
      echo "fuzz: setarch -R is refused here; the smoke runs with address randomisation"
    fi
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-fuzz-XXXXXX")
    failed=0
    for target in "${targets[@]}"; do
      run_target "$target" "$scratch/$target" -seed="$smoke_seed" -runs="$(smoke_runs_of "$target")" || failed=1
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
    run_target "$target" "$work_root/$target" -seed=0 -max_total_time="$seconds"
    ;;
  keep)
    (($# == 4)) || usage
    target=$2 input=$3 name=$4
    [[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz: no target $target" >&2; usage; }
    build
    minimised=$(mktemp "${TMPDIR:-/tmp}/kelmora-fuzz-minimised-XXXXXX")
    "$build_dir/fuzz/$target" -minimize_crash=1 -runs=20000 -exact_artifact_path="$minimised" "$input" >/dev/null 2>&1 || true
    [[ -s "$minimised" ]] || cp "$input" "$minimised"
    mv "$minimised" "fuzz/corpus/$target/$name"
    echo "fuzz: kept as fuzz/corpus/$target/$name; the smoke now replays it"
    ;;
  list)
    printf '%s\n' "${targets[@]}"
    ;;
  *)
    usage
    ;;
esac
