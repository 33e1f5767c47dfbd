#!/usr/bin/env bash
# Cross-builds the core and its tests for 64-bit Windows and runs the tests under Wine, in a fresh
# Wine prefix of their own with the registry fixtures imported. No display is needed.
#   bash scripts/test-windows.sh [build folder]     (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-windows}
jobs=$(nproc 2>/dev/null || echo 2)

wine64=$(command -v wine64 || true)
if [ -z "$wine64" ] && [ -x /usr/lib/wine/wine64 ]; then
  wine64=/usr/lib/wine/wine64  # Debian keeps the 64-bit loader out of PATH
fi
if [ -z "$wine64" ]; then
  echo "test-windows: wine64 not found (packages wine, wine64)" >&2
  exit 1
fi
wineserver=$(command -v wineserver || true)

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSARY_BUILD_UI=OFF
cmake --build "$build" -j"$jobs"

mapfile -t tests < <(find "$build/tests" -maxdepth 1 -name '*_tests.exe' | sort)
if [ "${#tests[@]}" -eq 0 ]; then
  echo "test-windows: no test executables in $build/tests" >&2
  exit 1
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tessary-wine-XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# Wine writes file names in the locale's encoding: without a UTF-8 locale (a bare system sets no
# LANG) the tests' non-ASCII file names cannot be made. C.UTF-8 is in every Debian 12.
export LC_ALL=C.UTF-8
# Gecko and Mono are not needed by console programs; not asking for them keeps the set-up offline.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  if [ -n "$wineserver" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  rm -rf "$prefix"
}
trap cleanup EXIT

# A Windows path for a file of this machine: Wine shows the root of the file system as Z:.
windowsPath() {
  local p
  p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  printf 'Z:%s' "${p//\//\\}"
}

start=$(date +%s)
"$wine64" wineboot -i >/dev/null 2>&1 || true
# wineboot returns before the prefix is written out; the server writes it when it ends.
if [ -n "$wineserver" ]; then
  "$wineserver" -w
fi
if [ ! -f "$prefix/system.reg" ]; then
  echo "test-windows: the Wine prefix could not be created" >&2
  exit 1
fi
shopt -s nullglob
for reg in "$root"/tests/fixtures/registry/*.reg; do
  echo "importing $(basename "$reg")"
  if ! "$wine64" reg import "$(windowsPath "$reg")" >/dev/null; then
    # Seen once on a loaded machine while the new prefix was still settling: let the server
    # finish, then import once more; a second failure stops the run.
    echo "test-windows: importing $(basename "$reg") failed, once more" >&2
    if [ -n "$wineserver" ]; then
      "$wineserver" -w
    fi
    "$wine64" reg import "$(windowsPath "$reg")" >/dev/null
  fi
done
shopt -u nullglob

status=0
for exe in "${tests[@]}"; do
  echo "running $(basename "$exe") under Wine"
  # The tests find their files from the working folder, as under ctest.
  if ! (cd "$build/tests" && "$wine64" "$(basename "$exe")" --gtest_brief=1); then
    status=1
  fi
done
"$wineserver" -w 2>/dev/null || true
echo "test-windows: the Wine part took $(($(date +%s) - start)) s"

# 32-bit Windows: the command line program is cross-built for i686 as well, and its tests run
# under the 32-bit Wine (package wine32, of the i386 architecture) in the same prefix.
if command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1; then
  build32=${build}-i686
  cmake -S . -B "$build32" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTESSARY_BUILD_UI=OFF
  if [ -x /usr/lib/wine/wine ]; then
    cmake --build "$build32" -j"$jobs" --target tessary-cli tessary_cli_tests
    echo "running the i686 tessary_cli_tests.exe under Wine"
    if ! (cd "$build32/tests" && /usr/lib/wine/wine tessary_cli_tests.exe --gtest_brief=1); then
      status=1
    fi
    "$wineserver" -w 2>/dev/null || true
  else
    cmake --build "$build32" -j"$jobs" --target tessary-cli
    if [ "${TESSARY_REQUIRE_WINDOWS:-0}" = 1 ]; then
      echo "test-windows: the i686 tests need the 32-bit Wine (wine32 of the i386 architecture)" >&2
      status=1
    else
      echo "test-windows: no 32-bit Wine (wine32), the i686 program is built but not run"
    fi
  fi
elif [ "${TESSARY_REQUIRE_WINDOWS:-0}" = 1 ]; then
  echo "test-windows: the i686 build needs g++-mingw-w64-i686" >&2
  status=1
fi
exit $status
