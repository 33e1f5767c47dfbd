#!/usr/bin/env bash
# Builds the window program for 64-bit Windows from Linux, and its installer and portable zip:
#   bash scripts/package-windows.sh [build folder]     (default: build-windows)
# Qt for Windows comes from scripts/build-windows-qt.sh (built once, then taken from its cache).
# Leaves in the build folder the program folder as installed (stage/, with the help pages compiled
# for the HTML Help viewer by chmcmd, Debian's fp-utils-3.2.2), and
#   Tessary-<version>-win64-setup.exe     the installer (makensis, Debian's nsis package)
#   Tessary-<version>-win64.zip           the same folder, to unpack anywhere writable
# The tests are built too; scripts/test-windows.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-windows}")
jobs=${TESSARY_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}

for tool in makensis:nsis chmcmd:fp-utils-3.2.2; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "package-windows: ${tool%%:*} not found (package ${tool#*:})" >&2
    exit 1
  fi
done
qt=$(bash scripts/build-windows-qt.sh | tail -n 1)

# The English language library is written by a tool of the core that runs on this machine: the
# Linux build's, brought up to date, where there is one (as in scripts/test.sh), else a build of
# the core and the tool alone.
host=build
if [ ! -f "$host/CMakeCache.txt" ]; then
  host=${build}-host
  cmake -S . -B "$host" -DTESSARY_BUILD_UI=OFF -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_CLI=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
host=$(realpath "$host")
cmake --build "$host" -j"$jobs" --target tessary_make_rc

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSARY_BUILD_UI=ON \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DTESSARY_HOST_MAKE_RC="$host/tools/tessary_make_rc"
cmake --build "$build" -j"$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$build/stage
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
# Help > Help on Windows opens Tessary_<language>.chm in the HTML Help viewer: each help page
# compiled alone, as its default topic.
chm=$build/chm
rm -rf "$chm"
mkdir -p "$chm"
for page in help/Tessary_*.html; do
  name=$(basename "$page" .html)
  case $name in
  Tessary_DEU) language="0x407 German (Germany)" ;;
  Tessary_FRA) language="0x40c French (France)" ;;
  *) language="0x409 English (United States)" ;;
  esac
  cp "$page" "$chm/"
  printf '%s\r\n' "[OPTIONS]" "Compatibility=1.1 or later" "Compiled file=$name.chm" \
    "Default topic=$name.html" "Language=$language" "Title=Tessary" "" "[FILES]" "$name.html" \
    >"$chm/$name.hhp"
  if ! out=$(cd "$chm" && chmcmd "$name.hhp" 2>&1) || [ ! -f "$chm/$name.chm" ]; then
    echo "$out" >&2
    echo "package-windows: chmcmd did not compile $page" >&2
    exit 1
  fi
  cp "$chm/$name.chm" "$stage/"
done
for f in Tessary.exe tessary-cli.exe Qt6Widgets.dll platforms/qwindows.dll \
  translations/qtbase_de.qm Tessary_DEU.dll Tessary_ENU.dll Tessary_FRA.dll Tessary_DEU.chm \
  Tessary_ENU.chm Tessary_FRA.chm; do
  if [ ! -f "$stage/$f" ]; then
    echo "package-windows: the program folder lacks $f" >&2
    exit 1
  fi
done

# The installer's lists of files and folders: NSIS has no "the files I installed", and a
# recursive removal would take the documents and backups that saves wrote.
nsisText() { printf '%s' "${1//\$/\$\$}"; }
nsisPath() { nsisText "${1//\//\\}"; }
files=$build/installer-files.nsh
unfiles=$build/installer-unfiles.nsh
{
  while IFS= read -r dir; do
    printf 'SetOutPath "$INSTDIR%s"\n' "$(nsisPath "${dir#.}")"
    find "$stage/$dir" -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort | while IFS= read -r f; do
      printf 'File "%s"\n' "$(nsisText "$(cd "$stage/$dir" && pwd)/$f")"
    done
  done < <(cd "$stage" && find . -type d | LC_ALL=C sort)
  printf 'SetOutPath "$INSTDIR"\n'
} >"$files"
{
  (cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort) | while IFS= read -r f; do
    printf 'Delete "$INSTDIR\\%s"\n' "$(nsisPath "$f")"
  done
  # The deepest folder first; RMDir leaves a folder that still holds something.
  (cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) | while IFS= read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(nsisPath "$d")"
  done
} >"$unfiles"

setup=$build/Tessary-$version-win64-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$setup" \
  -DFILES="$files" -DUNFILES="$unfiles" packaging/windows/tessary.nsi

zip=$build/Tessary-$version-win64.zip
rm -rf "$build/zip" "$zip"
mkdir -p "$build/zip"
cp -a "$stage" "$build/zip/Tessary"
(cd "$build/zip" && cmake -E tar cf "$zip" --format=zip Tessary)
rm -rf "$build/zip"
echo "package-windows: $setup and $zip"
