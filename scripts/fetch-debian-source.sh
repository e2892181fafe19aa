#!/usr/bin/env bash
# Usage: fetch-debian-source.sh PACKAGE UPSTREAM_VERSION DEST
#
# Unpacks Debian's source package PACKAGE into DEST (which must not exist)
# and checks that its upstream version is UPSTREAM_VERSION. apt runs on a
# private configuration of its own (sources, lists and cache in a temporary
# folder), so the machine's apt setup is never changed; its source entries are
# the machine's own binary entries turned into deb-src, so the sources come
# from the same mirrors and are checked against the same keys.
set -euo pipefail

package=$1
version=$2
dest=$3

if [ -e "$dest" ]; then
  echo "fetch-debian-source: $dest exists already" >&2
  exit 1
fi
for tool in apt-get dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "fetch-debian-source: $tool is missing (run scripts/install-deps.sh)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/unpack"

"$(dirname "$0")/derive-deb-src.sh" /etc/apt "$work/sources.list.d"

apt_private=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$work/sources.list.d"
  -o "Dir::State::Lists=$work/lists"
  -o "Dir::Cache=$work/cache"
  -o "APT::Sandbox::User=root"
  -q
)

# A repository without source indexes makes update complain without harming
# the others; whether the package was found is what counts.
apt-get "${apt_private[@]}" update >"$work/update.log" 2>&1 || true
if ! (cd "$work/unpack" && apt-get "${apt_private[@]}" source "$package") >"$work/source.log" 2>&1; then
  cat "$work/update.log" "$work/source.log" >&2
  echo "fetch-debian-source: could not fetch the source of $package" >&2
  exit 1
fi

tree=$(find "$work/unpack" -mindepth 1 -maxdepth 1 -type d)
found=$(sed -n -E 's/^Version: ([0-9]+:)?([^-+~]+).*/\2/p' "$work"/unpack/*.dsc | head -n 1)
if [ "$found" != "$version" ]; then
  echo "fetch-debian-source: $package is at upstream version $found, not $version" >&2
  exit 1
fi
mkdir -p "$(dirname "$dest")"
mv "$tree" "$dest"
echo "fetch-debian-source: $package $version unpacked into $dest"
