#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks, fuzz targets) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DTESSARY_BUILD_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The fuzz targets are only built here; they are run by hand (see fuzz/README.md).
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSARY_BUILD_FUZZ=ON -DTESSARY_BUILD_UI=OFF -DTESSARY_BUILD_TESTS=OFF
  cmake --build build-fuzz -j"$jobs"
fi
