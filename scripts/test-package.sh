#!/usr/bin/env bash
# The Debian package of a build: made with CPack, installed on this machine with its dependencies,
# its program asked for its version, removed again. Needs root and dpkg; scripts/test.sh runs it
# after the tests when both are there.
#   bash scripts/test-package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" != 0 ] || ! command -v dpkg >/dev/null 2>&1; then
  echo "test-package: needs root and dpkg" >&2
  exit 1
fi
if dpkg -s tessary >/dev/null 2>&1; then
  echo "test-package: a tessary package is installed already; not replacing it" >&2
  exit 1
fi

rm -f "$build"/tessary_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/tessary_*.deb)
echo "test-package: $package"
dpkg-deb --field "$package" Depends | grep -q 'libqt6widgets6' || {
  echo "test-package: the package declares no Qt 6 libraries" >&2
  exit 1
}
dpkg-deb --field "$package" Depends | grep -q 'xdg-utils' || {
  echo "test-package: the package does not declare xdg-utils" >&2
  exit 1
}

removePackage() { dpkg --remove tessary >/dev/null 2>&1 || true; }
trap removePackage EXIT
if command -v apt-get >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$(realpath "$package")"
else
  dpkg --install "$package"
fi
for file in /opt/tessary/Tessary /usr/share/applications/tessary.desktop \
  /usr/share/icons/hicolor/scalable/apps/tessary.svg; do
  [ -e "$file" ] || {
    echo "test-package: the package did not install $file" >&2
    exit 1
  }
done
version=$(QT_QPA_PLATFORM=offscreen /opt/tessary/Tessary --version)
expected="Tessary $(sed -n 's/^project(Tessary VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ "$version" != "$expected" ]; then
  echo "test-package: the installed program says '$version', not '$expected'" >&2
  exit 1
fi
removePackage
trap - EXIT
if [ -e /opt/tessary/Tessary ]; then
  echo "test-package: removing the package left /opt/tessary/Tessary" >&2
  exit 1
fi
echo "test-package: installed, '$version', removed"
