#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kelmora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKELMORA_BUILD_TESTS=OFF -DKELMORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/app --target kelmora kelmora-convert
exec build/app/src/app/kelmora "$@"
