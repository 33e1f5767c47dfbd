#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks, fuzz targets) and runs the tests; as root, tries
# the Debian package (scripts/test-package.sh, TESSARY_TEST_PACKAGE=0 skips it); then the Windows
# build of the core and its tests under Wine (scripts/test-windows.sh).
#
# Run as root on a fresh Debian 12 machine, it first installs what it needs with apt-get; as
# another user it names what is missing (and skips the fuzz and Windows parts when their tools are
# missing). What it needs, by Debian 12 package:
#   cmake g++ make qt6-base-dev libgl-dev googletest libbenchmark-dev fonts-dejavu-core
#   qt6-translations-l10n                               Qt's own texts in German and French
#   binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64     the language libraries the tests read
#   nlohmann-json3-dev libcli11-dev                     the command line program (header-only)
#   zlib1g-dev                                          the script checksum's CRC-32
#   libespeak-ng-dev espeak-ng-data                     the subscriber walk's speech and its voices
# and for the parts it can skip:
#   clang libclang-rt-14-dev                            the fuzz targets
#   g++-mingw-w64-x86-64 wine wine64                    the Windows build and its tests
#   dpkg-dev perl ninja-build nsis fp-utils-3.2.2       the window for Windows (a Qt built from
#   xvfb xauth x11-utils                                Debian's source), its installer and a start
#   g++-mingw-w64-i686                                  the 32-bit build of the command line
#   wine32:i386 (after dpkg --add-architecture i386)    its tests under the 32-bit Wine
#   clang-format                                        the layout check (TESSARY_CHECK_FORMAT=0 skips it)
#   ansible                                             the Ansible module's test (skipped without it)
set -euo pipefail
cd "$(dirname "$0")/.."

# Each missing prerequisite is named with the package that brings it, before anything is built.
missing=()   # what the build and the tests need
packages=()  # their packages
optional=()  # packages of the parts that are skipped without them
lack() {
  missing+=("$1")
  packages+=("$2")
}
have() { command -v "$1" >/dev/null 2>&1; }
found() { compgen -G "$1" >/dev/null; }
wine64Found() { have wine64 || [ -x /usr/lib/wine/wine64 ]; }
check() {
  missing=() packages=() optional=()
  have cmake || lack "cmake" cmake
  have c++ || lack "a C++ compiler (c++)" g++
  have make || lack "make" make
  found "/usr/lib/*/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ||
    found "/usr/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" || lack "Qt 6 Widgets" qt6-base-dev
  found "/usr/include/GL/gl.h" || lack "the OpenGL headers Qt 6 needs" libgl-dev
  found "/usr/share/qt6/translations/qtbase_de.qm" || lack "Qt's own translations" qt6-translations-l10n
  found "/usr/src/googletest/CMakeLists.txt" || found "/usr/lib/*/cmake/GTest/GTestConfig.cmake" ||
    lack "GoogleTest" googletest
  found "/usr/lib/*/cmake/benchmark/benchmarkConfig.cmake" || lack "Google Benchmark" libbenchmark-dev
  have x86_64-w64-mingw32-windres || lack "x86_64-w64-mingw32-windres" binutils-mingw-w64-x86-64
  have x86_64-w64-mingw32-gcc || lack "x86_64-w64-mingw32-gcc" gcc-mingw-w64-x86-64
  found "/usr/include/nlohmann/json.hpp" || lack "nlohmann/json" nlohmann-json3-dev
  found "/usr/include/CLI/CLI.hpp" || lack "CLI11" libcli11-dev
  found "/usr/include/zlib.h" || lack "zlib" zlib1g-dev
  found "/usr/include/espeak-ng/speak_lib.h" || lack "espeak-ng" libespeak-ng-dev
  found "/usr/lib/*/espeak-ng-data/en_dict" || lack "espeak-ng's voices" espeak-ng-data
  # The widget tests measure their captions, which needs a font.
  found "/usr/share/fonts/*/*/*.[to]tf" || lack "a font" fonts-dejavu-core
  if [ "${TESSARY_CHECK_FORMAT:-1}" = 1 ]; then
    have clang-format || lack "clang-format" clang-format
  fi
  # With clang the fuzz targets are built, and they need its fuzzer runtime.
  if ! have clang++; then
    optional+=(clang libclang-rt-14-dev)
  elif ! found "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-*.a"; then
    lack "clang's fuzzer runtime" "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
  fi
  have x86_64-w64-mingw32-g++-posix || optional+=(g++-mingw-w64-x86-64)
  have i686-w64-mingw32-g++-posix || optional+=(g++-mingw-w64-i686)
  wine64Found || optional+=(wine wine64)
  have dpkg-source || optional+=(dpkg-dev)
  have perl || optional+=(perl)
  have ninja || optional+=(ninja-build)
  have makensis || optional+=(nsis)
  have chmcmd || optional+=(fp-utils-3.2.2)
  have xvfb-run || optional+=(xvfb)
  have xauth || optional+=(xauth)
  have xwininfo || optional+=(x11-utils)
  [ -x /usr/lib/wine/wine ] || optional+=(wine32:i386)
  have ansible-playbook || optional+=(ansible)
}
check
if [ "$(id -u)" = 0 ] && have apt-get && [ $((${#packages[@]} + ${#optional[@]})) -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  if [[ " ${optional[*]} " == *" wine32:i386 "* ]]; then
    dpkg --add-architecture i386
  fi
  apt-get update
  apt-get install -y --no-install-recommends "${packages[@]}" "${optional[@]}"
  check
fi
if [ "${#missing[@]}" -gt 0 ]; then
  for what in "${missing[@]}"; do
    echo "test: missing: $what" >&2
  done
  echo "test: run this script as root to install them, or: apt-get install ${packages[*]}" >&2
  exit 1
fi

# The include order of the layers is checked first: it needs no build and fails fast.
bash scripts/check-layers.sh
# The layout check: TESSARY_CHECK_FORMAT=0 skips it (a machine without clang-format 14).
if [ "${TESSARY_CHECK_FORMAT:-1}" = 1 ]; then
  bash scripts/check-format.sh
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DTESSARY_BUILD_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The Debian package: built, installed, its program run and removed, where this may be done.
if [ "$(id -u)" = 0 ] && have dpkg && [ "${TESSARY_TEST_PACKAGE:-1}" = 1 ]; then
  bash scripts/test-package.sh build
else
  echo "test: not root or no dpkg, the Debian package is not tried"
fi
# The fuzz targets are built and each runs its seeds once, so that a target the core no longer
# fits fails here; campaigns are run by hand (see fuzz/README.md).
if have clang++; then
  TESSARY_FUZZ_BUILD_JOBS="$jobs" bash scripts/fuzz.sh 0
fi
# The Windows build needs the mingw-w64 compilers and Wine; CI sets TESSARY_REQUIRE_WINDOWS=1 so
# that a machine without them fails instead of skipping.
if have x86_64-w64-mingw32-g++-posix && wine64Found; then
  bash scripts/test-windows.sh
elif [ "${TESSARY_REQUIRE_WINDOWS:-0}" = 1 ]; then
  echo "test: the Windows build needs g++-mingw-w64-x86-64, wine and wine64" >&2
  exit 1
else
  echo "test: mingw-w64 or Wine missing, the Windows build and its tests are skipped"
fi
