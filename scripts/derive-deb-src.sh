#!/usr/bin/env bash
# Usage: derive-deb-src.sh APT_ETC OUT_DIR
# Writes into OUT_DIR the source entries that match the binary entries of the
# apt configuration in APT_ETC (normally /etc/apt): derived.list from the
# one-line files, derived.sources from the deb822 files. Each "deb" entry
# becomes a "deb-src" entry for the same mirror, suites, components and key.
set -euo pipefail

etc=$1
out=$2

# One-line entries: "deb ..." becomes "deb-src ..."; others are left out.
for list in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n -E 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$out/derived.list"

# deb822 entries: each stanza that lists "deb" among its types gets just
# "deb-src" instead; everything else in it, "Enabled: no" included, stays.
for sources in "$etc"/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|\n|$)/ {
         if (!sub(/^Types:[^\n]*/, "Types: deb-src")) sub(/\nTypes:[^\n]*/, "\nTypes: deb-src")
         print }' "$sources"
done >"$out/derived.sources"
