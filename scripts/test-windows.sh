#!/usr/bin/env bash
# Cross-builds the program and its tests for 64-bit Windows and runs the tests under Wine, in a
# fresh Wine prefix of their own with the registry fixtures imported: the core's tests, the widget
# tests (offscreen), one start of Tessary.exe on the sample server on a virtual display, and the
# installer installed, started and uninstalled silently. The installer and the portable zip stay
# in the build folder (scripts/package-windows.sh).
#   bash scripts/test-windows.sh [build folder]     (default: build-windows)
# Without what the window needs (a Qt for Windows is built from Debian's qt6-base source: dpkg-dev,
# qt6-base-dev-tools; nsis and fp-utils-3.2.2 for the installer; xvfb, xauth, x11-utils for the
# start) only the core and the command line are built and tested, unless TESSARY_REQUIRE_WINDOWS=1,
# which makes that a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "${1:-build-windows}")
jobs=${TESSARY_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}

wine64=$(command -v wine64 || true)
if [ -z "$wine64" ] && [ -x /usr/lib/wine/wine64 ]; then
  wine64=/usr/lib/wine/wine64  # Debian keeps the 64-bit loader out of PATH
fi
if [ -z "$wine64" ]; then
  echo "test-windows: wine64 not found (packages wine, wine64)" >&2
  exit 1
fi
wineserver=$(command -v wineserver || true)

windowTools=()
for tool in dpkg-source:dpkg-dev makensis:nsis chmcmd:fp-utils-3.2.2 xvfb-run:xvfb xauth:xauth xwininfo:x11-utils; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || windowTools+=("${tool#*:}")
done
[ -x /usr/lib/qt6/libexec/moc ] || windowTools+=(qt6-base-dev-tools)
fonts=/usr/share/fonts/truetype/dejavu
[ -d "$fonts" ] || windowTools+=(fonts-dejavu-core)
if [ "${#windowTools[@]}" -eq 0 ]; then
  window=1
  bash scripts/package-windows.sh "$build"
  qt=$(bash scripts/build-windows-qt.sh 2>/dev/null | tail -n 1)
elif [ "${TESSARY_REQUIRE_WINDOWS:-0}" = 1 ]; then
  echo "test-windows: the window's Windows build needs: ${windowTools[*]}" >&2
  exit 1
else
  window=0
  echo "test-windows: without ${windowTools[*]} the window is not built for Windows"
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSARY_BUILD_UI=OFF
  cmake --build "$build" -j"$jobs"
fi

# The widget tests need Qt and its fonts: they run on their own below.
mapfile -t tests < <(find "$build/tests" -maxdepth 1 -name '*_tests.exe' \
  ! -name tessary_ui_tests.exe | sort)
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
# Wine 8 keeps the host's QT_* variables from Windows programs; WINEQT_* reach them as QT_*.
# Offscreen, Qt finds no fonts under Wine unless it is told a folder of them.
export WINEQT_QPA_FONTDIR
WINEQT_QPA_FONTDIR=$(windowsPath "$fonts")

# One start of a Tessary.exe (a Windows path) on a virtual display: its main window must appear,
# and no message box (titled "Tessary" alone) with it. TESSARY_WINDOWS_SCREENSHOT names a PNG
# file to take of the window then (with ImageMagick's import).
seeWindow() {
  local exe=$1 pid seen=0 tree i
  WINEPATH= "$wine64" "$exe" >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 120; i++)); do
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    if grep -q '"Editing - Custom Keypad Mapping' <<<"$tree"; then
      seen=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  sleep 1  # a box that start-up shows comes right after the window
  tree=$(xwininfo -root -tree 2>/dev/null || true)
  if grep -q '"Tessary"' <<<"$tree"; then
    echo "test-windows: $exe showed a message box at start" >&2
    seen=0
  fi
  if [ "$seen" = 1 ] && [ -n "${TESSARY_WINDOWS_SCREENSHOT:-}" ]; then
    import -window "$(grep '"Editing - Custom Keypad Mapping' <<<"$tree" | awk '{print $1; exit}')" \
      "$TESSARY_WINDOWS_SCREENSHOT"
  fi
  "$wineserver" -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  if [ "$seen" = 1 ]; then
    echo "test-windows: $exe showed its main window"
  else
    echo "test-windows: $exe showed no main window" >&2
    echo "$tree" >&2
  fi
  [ "$seen" = 1 ]
}

if [ "$window" = 1 ]; then
  echo "running tessary_ui_tests.exe under Wine (offscreen)"
  # The Qt DLLs from the Qt's own folder, where its plugins are found beside them.
  if ! (cd "$build/tests" && WINEPATH=$(windowsPath "$qt/bin") "$wine64" tessary_ui_tests.exe \
    --gtest_brief=1); then
    status=1
  fi
  "$wineserver" -w 2>/dev/null || true

  # The sample server, its registry keys naming a copy of it as the server's root.
  server=$prefix/drive_c/server
  cp -r "$root/samples" "$server"
  sed 's/^"Root Path"=.*$/"Root Path"="C:\\\\server\\\\"\r/' "$root/samples/registry.reg" \
    >"$prefix/server.reg"
  "$wine64" reg import "$(windowsPath "$prefix/server.reg")" >/dev/null
  "$wineserver" -w 2>/dev/null || true
  # xvfb-run's shell passes no exported functions on: the function goes as text.
  export wine64 wineserver
  display=(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f seeWindow)"'; seeWindow "$1"' _)

  # The program as built, its Qt beside it: the install folder that the installer carries.
  if ! "${display[@]}" "$(windowsPath "$build/stage/Tessary.exe")"; then
    status=1
  fi

  # The installer, silent, as an administrator's deployment runs it; then the installed program
  # once, and the uninstaller, which must leave nothing of what was installed.
  setup=$(find "$build" -maxdepth 1 -name 'Tessary-*-win64-setup.exe' | head -n 1)
  installed=$prefix/drive_c/Program\ Files/Tessary
  menu=$prefix/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tessary.lnk
  uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessary'
  echo "installing $(basename "$setup") under Wine"
  "$wine64" "$(windowsPath "$setup")" /S
  "$wineserver" -w 2>/dev/null || true
  for f in Tessary.exe Uninstall.exe Qt6Widgets.dll platforms/qwindows.dll translations/qtbase_fr.qm \
    Tessary_DEU.dll Tessary_DEU.chm Blank_Map_Template.htm XMLShots PDFFoldwise; do
    if [ ! -e "$installed/$f" ]; then
      echo "test-windows: the installer left no $f in Program Files\\Tessary" >&2
      status=1
    fi
  done
  [ -f "$menu" ] || {
    echo "test-windows: the installer made no Start-menu entry" >&2
    status=1
  }
  if ! "${display[@]}" 'C:\Program Files\Tessary\Tessary.exe'; then
    status=1
  fi
  echo "uninstalling Tessary under Wine"
  # The uninstaller runs from a copy of itself; the server's end is its end.
  "$wine64" 'C:\Program Files\Tessary\Uninstall.exe' /S
  "$wineserver" -w 2>/dev/null || true
  # What the installer put there, by its own list.
  left=$(sed -n 's/^Delete "\$INSTDIR\\\(.*\)"\r\?$/\1/p' "$build/installer-unfiles.nsh" | tr '\\' / |
    while IFS= read -r f; do
      [ ! -e "$installed/$f" ] || echo "$f"
    done)
  if [ -n "$left" ] || [ -e "$installed/Uninstall.exe" ] || [ -e "$menu" ]; then
    echo "test-windows: the uninstaller left installed files behind: ${left:-Uninstall.exe or the Start-menu entry}" >&2
    status=1
  fi
  if "$wine64" reg query "$uninstallKey" >/dev/null 2>&1; then
    echo "test-windows: the uninstaller left its entry in the installed programs" >&2
    status=1
  fi
  "$wineserver" -w 2>/dev/null || true
fi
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
