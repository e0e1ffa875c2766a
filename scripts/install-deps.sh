#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages this project needs, and only those that are missing.
# A second run finds nothing missing and returns at once. Elsewhere it lists what to install.
# Usage: scripts/install-deps.sh run|test
#   run:  what building and running the programs needs (make build, make run, make install)
#   test: that and what the tests, lint, fuzzing, benchmarks and the browser build add
set -euo pipefail

run_packages=(
  g++ make cmake ninja-build pkg-config        # compiler and build
  python3                                      # the icon build step
  libpng-dev libgif-dev                        # screen pictures and animations
  libavformat-dev libavcodec-dev libavutil-dev # videos (FFmpeg)
  libsdl2-dev libx11-dev                       # the window; its keys are watched on X
)
test_packages=(
  clang-format clang-tidy shellcheck # lint (layout, names, scripts) and the layer table
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  libswscale-dev                     # reading videos back in the tests
  xvfb xdotool x11-apps              # real-window tests: X server, key presses, screenshots
  evilwm                             # real-window tests: a window manager for full screen
  x11-utils                          # xkill: another client closes the window's connection
  clang libclang-rt-14-dev           # fuzzing: libFuzzer and the sanitizer runtimes for clang
  groff-base man-db                  # manual pages: rendered with warnings, looked up
  desktop-file-utils appstream       # the menu entry's and the metadata's validators
  dpkg-dev                           # the Debian package: dpkg-shlibdeps names its dependencies
  emscripten                         # the browser build
  chromium                           # the browser page's and the atlas page's tests, headless
)

case ${1:-} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh run|test" >&2
    exit 2
    ;;
esac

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
if [ "$1" = test ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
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
