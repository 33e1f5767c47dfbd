#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks, fuzz targets) and runs the tests; then the Windows
# build of the core and its tests under Wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# The include order of the layers is checked first: it needs no build and fails fast.
bash scripts/check-layers.sh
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
# The Windows build needs the mingw-w64 compilers and Wine; CI sets TESSARY_REQUIRE_WINDOWS=1 so
# that a machine without them fails instead of skipping.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 &&
  { command -v wine64 >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ]; }; then
  bash scripts/test-windows.sh
elif [ "${TESSARY_REQUIRE_WINDOWS:-0}" = 1 ]; then
  echo "test: the Windows build needs g++-mingw-w64-x86-64, wine and wine64" >&2
  exit 1
else
  echo "test: mingw-w64 or Wine missing, the Windows build and its tests are skipped"
fi
