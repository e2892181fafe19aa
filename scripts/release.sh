#!/usr/bin/env bash
# Usage: release.sh [--no-tests]
#
# Builds every download of the checked-out commit, runs its tests (the quick
# suite, the Windows build under Wine, the page in Chromium, lintian on the
# package) unless --no-tests, and writes them to dist/:
#   vantreel_<version>-1_amd64.deb          the Debian package
#   vantreel-<version>-windows-x86_64.zip   the Windows programs
#   vantreel-<version>-web.zip              the web page, to host
#   vantreel-<version>.tar.gz               the commit's source
#   SHA256SUMS                              for sha256sum -c
# Every file is the same bytes for the same commit, whatever the folder, the
# time, the umask, the time zone or the locale: the one time stamp inside is
# SOURCE_DATE_EPOCH, the last commit's time unless it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

tests=yes
case "${1:-}" in
  "") ;;
  --no-tests) tests=no ;;
  *) echo "usage: release.sh [--no-tests]" >&2; exit 2 ;;
esac
if ! git diff --quiet HEAD; then
  echo "release: the work tree differs from the commit; commit or stash first" >&2
  exit 1
fi
version=$(sed -n -E 's/^project\(Vantreel VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)

if [ "$tests" = yes ]; then
  cmake --workflow --preset default
  cmake --workflow --preset windows
  cmake --workflow --preset web
  cmake --workflow --preset package
  lintian --fail-on error,warning --info build/release/vantreel_"$version"-1_amd64.deb
else
  cmake --workflow --preset package
  for preset in windows web; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target "${preset}_zip"
  done
fi

rm -rf dist
mkdir dist
cp build/release/vantreel_"$version"-1_amd64.deb build/windows/vantreel-"$version"-windows-x86_64.zip \
   build/web/vantreel-"$version"-web.zip dist/
git -c tar.umask=0022 archive --format=tar --prefix=vantreel-"$version"/ HEAD |
  gzip -9n >dist/vantreel-"$version".tar.gz
chmod 0644 dist/*
(cd dist && sha256sum -- * >SHA256SUMS)
echo "release: dist/ holds Vantreel $version:"
cat dist/SHA256SUMS
