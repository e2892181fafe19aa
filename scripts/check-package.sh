#!/usr/bin/env bash
# Builds the .deb and checks it with lintian (any error or warning fails),
# installs it with apt-get, validates the installed metadata, runs the
# installed vantreel through the window test (its window appears, shows the
# sweep, and closing it exits 0), then removes the package again. Run as
# root, after `cmake --workflow --preset default` has built the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

rm -f build/release/vantreel_*.deb
cmake --workflow --preset package
deb=$(ls build/release/vantreel_*_*.deb)

# (lintian warns that it runs as root on its standard error; its findings go
# to standard output)
lintian --fail-on error,warning --info "$deb"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb"
trap 'apt-get remove -y -q vantreel >/dev/null' EXIT

for installed in /usr/bin/vantreel /usr/share/applications/org.vantreel.Vantreel.desktop \
                 /usr/share/icons/hicolor/48x48/apps/vantreel.png \
                 /usr/share/icons/hicolor/256x256/apps/vantreel.png \
                 /usr/share/man/man1/vantreel.1.gz /usr/share/man/man1/vantreel-export.1.gz \
                 /usr/share/doc/vantreel/copyright; do
  test -f "$installed" || { echo "check-package: $installed is missing" >&2; exit 1; }
done
appstreamcli validate --no-net /usr/share/metainfo/org.vantreel.Vantreel.metainfo.xml

VANTREEL_PROGRAM=/usr/bin/vantreel build/default/tests/window_tests \
  --gtest_filter='Runs/WindowRunTest.AnimatesTheSweepAndExitsCleanly/CloseButton'

apt-get remove -y -q vantreel
trap - EXIT
test ! -e /usr/bin/vantreel
echo "check-package: $deb is lintian-clean, installs, runs, closes with status 0 and uninstalls"
