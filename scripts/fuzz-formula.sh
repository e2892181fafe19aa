#!/usr/bin/env bash
# Usage: fuzz-formula.sh [SECONDS]
# Builds the formulas' libFuzzer target with Debian's clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer, in build/fuzz, and runs it
# for SECONDS (60 unless told) from the seed corpus tests/fuzz/formula_corpus.
# New inputs it finds go to build/fuzz/corpus, never into the seeds. Exits
# non-zero if it finds a crash, a leak or undefined behaviour; the input is
# then left in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

out=build/fuzz
mkdir -p "$out/corpus"
/usr/bin/clang++ -std=c++17 -O1 -g -I. -Itests -ffp-contract=off -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  formula/*.cpp tests/fuzz/formula_fuzz.cpp -o "$out/formula_fuzz"

cd "$out"
# (the working corpus first: libFuzzer adds what it finds to the first folder)
status=0
./formula_fuzz -max_total_time="$seconds" -max_len=1024 -timeout=10 -print_final_stats=1 \
  corpus ../../tests/fuzz/formula_corpus >fuzz.log 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units)' fuzz.log || true
if [ "$status" -ne 0 ]; then
  tail -n 40 fuzz.log
  echo "fuzz-formula: the fuzzer stopped with status $status (see $out/fuzz.log)" >&2
  exit "$status"
fi
echo "fuzz-formula: no crash in ${seconds} s"
