#!/usr/bin/env bash
# Builds the editor, makes a writable copy of the sample server in demo/ and starts the editor on
# it. Run as root on a fresh Debian 12 machine, it first installs what the build needs.
#
#   bash scripts/demo.sh            build, copy, start
#   bash scripts/demo.sh --no-start build and copy only
#
# demo/ is made afresh from samples/ on every run: edits saved in the demo are not kept.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

start=1
for arg in "$@"; do
  case "$arg" in
    --no-start) start=0 ;;
    *) echo "usage: bash scripts/demo.sh [--no-start]" >&2; exit 2 ;;
  esac
done

# Said now rather than after the build: without a display there is nothing to start it on.
if [ "$start" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display to start the editor on; run it on a desktop (or under Xvfb with" >&2
  echo "      DISPLAY set), or use --no-start to build and copy only" >&2
  exit 1
fi

# xdg-utils: the desktop's opener, which shows the HTML key map document and the help pages;
# qt6-translations-l10n: Qt's own texts (standard buttons, text field menus) in German and French;
# libespeak-ng-dev, espeak-ng-data: Try as Subscriber speaks the menus.
packages=(cmake g++ make qt6-base-dev libgl-dev
          binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 fonts-dejavu-core xdg-utils zlib1g-dev
          qt6-translations-l10n libespeak-ng-dev espeak-ng-data)
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${packages[@]}"
else
  for tool in cmake c++ make; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "demo: '$tool' is missing; run this script as root to install the build tools," >&2
      echo "      or install them yourself: apt-get install ${packages[*]}" >&2
      exit 1
    fi
  done
fi

jobs=$(nproc 2>/dev/null || echo 2)
build="$root/build-demo"
cmake -S "$root" -B "$build" -DTESSARY_BUILD_TESTS=OFF
cmake --build "$build" -j"$jobs"

# The sample server, writable, with its registry export naming the copy as the server's root.
demo="$root/demo"
rm -rf "$demo"
cp -R "$root/samples" "$demo"
# The path goes into a quoted string of the export: "\" and "\"" must be escaped there. Perl is
# part of every Debian system; the path reaches it as data, never as code.
ROOT_PATH="$demo/" perl -pi -e '
  BEGIN { ($q = $ENV{ROOT_PATH}) =~ s/([\\"])/\\$1/g }
  s/^"Root Path"=.*$/"Root Path"="$q"\r/' "$demo/registry.reg"
if ! grep -q "^\"Root Path\"=" "$demo/registry.reg"; then
  echo "demo: no \"Root Path\" in $demo/registry.reg" >&2
  exit 1
fi

# The program with what it finds beside itself, put there by its install rules: language
# libraries and help pages when this build made them, the HTML templates and stored documents.
cmake --install "$build" --prefix "$demo"

echo "demo: the sample server is in $demo"
echo "demo: TESSARY_REGISTRY=$demo/registry.reg $demo/Tessary"
if [ "$start" = 0 ]; then
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display; start the command above on a desktop (or under Xvfb with DISPLAY set)" >&2
  exit 1
fi
TESSARY_REGISTRY="$demo/registry.reg" exec "$demo/Tessary"
