#!/usr/bin/env bash
# Usage: install-deps.sh [GROUP...]
# Installs from Debian 12's archive what Vantreel needs. Run as root (or
# through sudo). The groups:
#   build    build and run the program
#   test     the test suite and the quality gates (with build)
#   package  the .deb and its checks
#   web      the web page and its browser tests
#   windows  the Windows build and its tests under Wine
# With no group, all of them.
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libsdl2-dev libgif-dev)
test=(
  "${build[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window tests: a private X server, Mesa's OpenGL, X client libraries
  # (XTest to move the pointer as a mouse would), and a Wayland compositor to
  # run nested in the X server
  xvfb libgl1-mesa-dri libglx-mesa0 libx11-dev libxtst-dev weston
  # static checks
  clang-format clang-tidy cppcheck
  # the menu entry's, the metadata's and the manual pages' validators
  desktop-file-utils appstream man-db groff-base
)
package=("${test[@]}" dpkg-dev fakeroot lintian)
# dpkg-dev unpacks Debian's sources of the dependencies built for the browser
# and for Windows.
web=("${build[@]}" dpkg-dev emscripten chromium nodejs)
windows=("${test[@]}" dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils wine64)

[ $# -gt 0 ] || set -- build test package web windows
packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    package) packages+=("${package[@]}") ;;
    web) packages+=("${web[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) echo "install-deps: unknown group '$group' (build, test, package, web, windows)" >&2; exit 2 ;;
  esac
done
# A Node.js from elsewhere may bring its own npm, which Debian's npm
# package conflicts with.
if [[ " $* " == *" web "* ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
