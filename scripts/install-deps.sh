#!/usr/bin/env bash
# Installs everything Vantreel needs to build, run and test on Debian 12.
# Run as root (or through sudo).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgif-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window tests: a private X server, Mesa's OpenGL, and an X client library
  xvfb libgl1-mesa-dri libglx-mesa0 libx11-dev
  # static checks
  clang-format clang-tidy cppcheck
  # packaging: the menu entry's validator and dpkg-shlibdeps
  desktop-file-utils dpkg-dev
)

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
