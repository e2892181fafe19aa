#!/usr/bin/env bash
# Usage: check-reproducible.sh
#
# Builds the release set of the checked-out commit a second time, in a fresh
# clone in another folder, with another umask, time zone and locale, and
# compares it with dist/ (made by release.sh beforehand) file by file. Where
# they differ, diffoscope says how, cut to a readable length, and the check
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f dist/SHA256SUMS ]; then
  echo "check-reproducible: no dist/SHA256SUMS; run scripts/release.sh first" >&2
  exit 1
fi
second=$(mktemp -d /tmp/vantreel-rebuild.XXXXXX)
trap 'rm -rf "$second"' EXIT
git clone -q --no-local . "$second/vantreel"
git -C "$second/vantreel" checkout -q "$(git rev-parse HEAD)"

# The first build's umask was most likely 022, its zone and locale the
# machine's: this one differs in all three.
(cd "$second/vantreel" && umask 0002 && TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  scripts/release.sh --no-tests >"$second/release.log" 2>&1) || {
  cat "$second/release.log"
  echo "check-reproducible: the second build failed" >&2
  exit 1
}

status=0
for file in $(cd dist && ls); do
  if ! cmp -s "dist/$file" "$second/vantreel/dist/$file"; then
    echo "check-reproducible: $file differs between the two builds:"
    diffoscope --no-progress --max-report-size 200000 --max-text-report-size 40000 \
      "dist/$file" "$second/vantreel/dist/$file" | head -n 200 || true
    status=1
  fi
done
if [ "$(cd dist && ls)" != "$(cd "$second/vantreel/dist" && ls)" ]; then
  echo "check-reproducible: the two builds made different files" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check-reproducible: every file of dist/ is the same bytes in the second build"
exit "$status"
