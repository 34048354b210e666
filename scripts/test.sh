#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ with warnings as errors,
# runs every test with CTest and exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build build
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure --timeout 300 -j "$jobs"
