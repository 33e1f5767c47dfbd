#!/usr/bin/env bash
# Builds a minimal Qt for 64-bit Windows (Core, Gui, Widgets as shared DLLs) from Debian's own
# qt6-base source with the mingw-w64 posix compilers, into a cache folder outside the clone, and
# prints that folder's path as its last line. A folder already built for the same Qt version and
# options is checked and reused, so a second run costs nothing.
#   bash scripts/build-windows-qt.sh
# Environment: TESSARY_CACHE (default ~/.cache/tessary) holds the built Qt;
#   TESSARY_QT_BUILD_JOBS (default: the number of cores) the jobs of its one-off build.
# Needs, as Debian 12 packages: dpkg-dev (apt-get source), qt6-base-dev and qt6-base-dev-tools
# (the host tools of the same version), g++-mingw-w64-x86-64, cmake, ninja-build or make. As root
# it adds the deb-src entry that apt-get source needs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

say() { echo "build-windows-qt: $*" >&2; }
fail() {
  say "$*"
  exit 1
}

# The host tools (moc, rcc, uic) are Debian's own Qt: the source must be of the same version.
hostVersion=$(dpkg-query -W -f '${Version}' qt6-base-dev 2>/dev/null) ||
  fail "qt6-base-dev is not installed (its moc, rcc and uic are the host tools)"
upstream=${hostVersion%%+*}
upstream=${upstream#*:}

# Whatever changes the built Qt is part of the folder's name, so that a change builds anew.
configure=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  # With OpenGL off the Windows platform plugin does not compile unless this is off too.
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  # Debian's source drops the bundled Wintab headers that tablet events need.
  -DFEATURE_tabletevent=OFF
)
# The toolchain files (compilers, the -fno-ipa-ra that Qt and the project both need) count too,
# but not their comments.
key=$({
  printf "%s\n" "$hostVersion" "${configure[@]}"
  grep -hv '^[[:space:]]*\(#\|$\)' cmake/mingw-w64-x86_64.cmake cmake/mingw-w64-common.cmake
} | sha256sum | cut -c1-12)
cache=${TESSARY_CACHE:-${XDG_CACHE_HOME:-${HOME:-/var/tmp}/.cache}/tessary}
prefix=$cache/qt-$upstream-win64-$key

# What a usable Qt for Windows has; also checked after a build.
check() {
  local f
  for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
    plugins/platforms/qoffscreen.dll lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake \
    bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll; do
    [ -f "$1/$f" ] || return 1
  done
  # Built for 64-bit Windows, not for this machine.
  x86_64-w64-mingw32-objdump -f "$1/bin/Qt6Widgets.dll" 2>/dev/null | grep -q 'pei-x86-64' || return 1
}
if [ -f "$prefix/.complete" ] && check "$prefix"; then
  say "Qt $upstream for Windows taken from $prefix"
  echo "$prefix"
  exit 0
fi

command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "g++-mingw-w64-x86-64 is not installed"
command -v apt-get >/dev/null || fail "apt-get is needed to fetch Debian's qt6-base source"
command -v dpkg-source >/dev/null || fail "dpkg-dev is not installed (apt-get source needs it)"
generator=()
if command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
jobs=${TESSARY_QT_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}

mkdir -p "$cache"
work=$(mktemp -d "$cache/qt-build-XXXXXX")
trap 'rm -rf "$work"' EXIT

# apt-get source needs a deb-src entry; the machine's own list names none by default. The
# security suite too: an updated qt6-base-dev has its source there.
fetch() { (cd "$work" && apt-get source --download-only "qt6-base=$hostVersion") >&2; }
if ! fetch; then
  [ "$(id -u)" = 0 ] || fail "no deb-src entry for qt6-base: add one, or run this as root"
  . /etc/os-release
  list=/etc/apt/sources.list.d/tessary-deb-src.sources
  say "adding $list for Debian's source packages"
  cat >"$list" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $VERSION_CODENAME-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update >&2
  fetch
fi
dsc=$(find "$work" -maxdepth 1 -name 'qt6-base_*.dsc' | head -n 1)
[ -n "$dsc" ] || fail "apt-get source fetched no qt6-base"
# Debian's patches applied, no build dependencies asked for.
(cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" src) >&2

say "building Qt $upstream for Windows with $jobs jobs into $prefix"
start=$(date +%s)
rm -rf "$prefix"
cmake -S "$work/src" -B "$work/build" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${configure[@]}" >&2
cmake --build "$work/build" -j"$jobs" >&2
cmake --install "$work/build" >&2
# The mingw runtime the DLLs link to goes with them, so that bin/ is all a program needs.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  [ -f "$found" ] || found=/usr/x86_64-w64-mingw32/lib/$dll
  cp "$found" "$prefix/bin/"
done
check "$prefix" || fail "the built Qt in $prefix lacks a part it needs"
touch "$prefix/.complete"
say "Qt for Windows built in $(($(date +%s) - start)) s"
echo "$prefix"
