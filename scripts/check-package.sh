#!/usr/bin/env bash
# Builds the .deb, installs it with apt-get, runs the installed vantreel
# through the window test (its window appears, shows the sweep, and closing
# it exits 0), then removes the package again. Run as root, after
# `cmake --workflow --preset default` has built the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset package
deb=$(ls build/release/vantreel_*_*.deb)

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb"
trap 'apt-get remove -y -q vantreel >/dev/null' EXIT

for installed in /usr/bin/vantreel /usr/share/applications/vantreel.desktop \
                 /usr/share/icons/hicolor/48x48/apps/vantreel.png \
                 /usr/share/icons/hicolor/256x256/apps/vantreel.png; do
  test -f "$installed" || { echo "check-package: $installed is missing" >&2; exit 1; }
done

VANTREEL_PROGRAM=/usr/bin/vantreel build/default/tests/window_tests \
  --gtest_filter='Runs/WindowRunTest.AnimatesTheSweepAndExitsCleanly/CloseButton'

apt-get remove -y -q vantreel
trap - EXIT
test ! -e /usr/bin/vantreel
echo "check-package: $deb installs, runs, closes with status 0 and uninstalls"
