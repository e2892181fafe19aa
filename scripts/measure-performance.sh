#!/usr/bin/env bash
# Builds the optimised benchmark build and prints every performance figure of
# docs/performance.md: the frame-path benchmarks with their same-run ratios
# (software renderer, then Mesa's OpenGL in a private Xvfb), and ten-second
# runs of vantreel and of the SDL-calls baseline.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench

Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1

echo "== frame path (median of 5 repetitions) =="
status=0
DISPLAY=:77 build/bench/bench/vantreel_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true || status=$?

echo
echo "== running programs =="
build/bench/bench/program_stats

echo
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(free -g | awk '/Mem:/ {print $2}') GiB"
exit "$status"
