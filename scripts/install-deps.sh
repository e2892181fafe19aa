#!/usr/bin/env bash
# Usage: install-deps.sh [GROUP...]
# Installs from Debian 12's archive what Vantreel needs: as root it runs
# apt-get itself, otherwise through sudo. The groups:
#   build    build and run the program
#   test     the test suite and the quality gates (with build)
#   package  the .deb and its checks
#   web      the web page and its browser tests
#   windows  the Windows build and its tests under Wine
#   release  everything above, and what checks that the release set is reproducible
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
  # static checks, and clang's libFuzzer for the formulas' fuzzer
  clang-format clang-tidy cppcheck clang
  # the menu entry's, the metadata's and the manual pages' validators
  desktop-file-utils appstream man-db groff-base
)
package=("${test[@]}" dpkg-dev fakeroot lintian)
# dpkg-dev unpacks Debian's sources of the dependencies built for the browser
# and for Windows.
# Noto's fonts, so that the page's layout is measured with the glyphs of
# every language it speaks. The page's tests run in three engines: Chromium,
# Firefox (under Xvfb, where it gets WebGL from Mesa) and WebKitGTK's
# MiniBrowser driven by WebKitWebDriver; nginx, with its module that sends
# the brotli copies, serves the site as a school's server would.
web=("${build[@]}" dpkg-dev emscripten chromium nodejs python3 fonts-noto-core fonts-noto-cjk
  firefox-esr webkit2gtk-driver xvfb libgl1-mesa-dri libglx-mesa0 xauth nginx libnginx-mod-http-brotli-static)
windows=("${test[@]}" dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils wine64 python3)
# the whole release set, and diffoscope (with unzip for its zip listings) to
# say how two builds of it differ
release=("${package[@]}" "${web[@]}" "${windows[@]}" git diffoscope-minimal unzip)

[ $# -gt 0 ] || set -- build test package web windows release
packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    package) packages+=("${package[@]}") ;;
    web) packages+=("${web[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    release) packages+=("${release[@]}") ;;
    *) echo "install-deps: unknown group '$group' (build, test, package, web, windows, release)" >&2; exit 2 ;;
  esac
done
# A Node.js from elsewhere may bring its own npm, which Debian's npm
# package conflicts with.
if [[ " $* " =~ " "(web|release)" " ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: installing packages needs root: run this as root, or install sudo" >&2
  exit 1
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
