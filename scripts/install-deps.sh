#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages this project needs, and only those that are missing.
# A second run finds nothing missing and returns at once. Elsewhere it lists what to install.
set -euo pipefail

packages=(
  g++ make cmake pkg-config       # compiler and build
  clang-format clang-tidy python3 # lint (layout, names) and the layer table
  libgtest-dev libbenchmark-dev   # tests and benchmarks
  libpng-dev libgif-dev           # screen pictures and animations
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev # videos (FFmpeg; swscale: the tests only)
  libsdl2-dev libx11-dev          # the window; its keys are watched on the X connection
  xvfb xdotool x11-apps           # real-window tests: X server, key presses, screenshots
  x11-utils                       # xkill: another client closes the window's connection
  clang libclang-rt-14-dev        # fuzzing: libFuzzer and the sanitizer runtimes for clang
  python3                         # the icon build step and the script tests
  groff-base man-db               # manual pages: rendered with warnings, looked up
  desktop-file-utils appstream    # the menu entry's and the metadata's validators
  dpkg-dev                        # the Debian package: dpkg-shlibdeps names its dependencies
  emscripten                      # the browser build
  chromium                        # the browser page's and the atlas page's tests, headless
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "This system is not Debian or Ubuntu, so nothing was installed." >&2
  echo "Install these packages (or your system's equivalents) and run again:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# The browser tests install their node packages with npm, which some node packages bring
# along and Debian ships on its own.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Not root and no sudo: install these packages as root, then run again:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
