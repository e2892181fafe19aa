#!/usr/bin/env bash
# Builds the web page and the benchmark build, then prints the web figures of
# docs/performance.md from one run: the site's size, the page's start-up, and
# its speed in headless Chromium beside the desktop program's in Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT

echo "== the desktop program in Xvfb =="
build/bench/bench/program_stats | tee "$out"
desktop=$(awk '/^vantreel \(pixel buffer\)/ {print $4}' "$out")

echo
echo
echo "== the diagram in native code (the floor of the page's own figure) =="
env -u DISPLAY build/bench/bench/vantreel_bench --benchmark_filter='^diagram/' --benchmark_repetitions=9 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep median | tee "$out"
native=$(awk '/^diagram\/whole_median/ {print $2}' "$out")

echo
echo "== the page in headless Chromium =="
VANTREEL_SITE=build/web/site VANTREEL_MAPS=build/web/web/maps.json VANTREEL_FRAME_INDEX=build/web/tests/web/frame_index.cjs \
  VANTREEL_NODE_MODULES=build/web/tests/web/node_modules node bench/web_stats.mjs | tee "$out"
web=$(sed -n -E 's/^speed over .*: ([0-9.]+) frames per second.*/\1/p' "$out")
page=$(sed -n -E 's/^  diagram whole ([0-9.]+) ms.*/\1/p' "$out")

echo
awk -v web="$web" -v desktop="$desktop" \
  'BEGIN { printf "page / desktop frames per second: %.1f / %.1f = %.3f\n", web, desktop, web / desktop }'
awk -v page="$page" -v native="$native" \
  'BEGIN { printf "the whole diagram, page / native: %.2f / %.2f ms = %.2f\n", page, native, page / native }'
