#!/usr/bin/env bash
# Static checks over the project's own sources: formatting (clang-format),
# clang-tidy and cppcheck. Exits non-zero on the first gate that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# (tests/web is compiled only by the web build, which has no compile commands
# that the host's analysers can use)
mapfile -t units < <(git ls-files '*.cpp' ':!tests/web')

echo "-- clang-format"
clang-format --dry-run -Werror "${sources[@]}"

# Both analysers read the compile commands of the default build.
if [ ! -f build/default/compile_commands.json ]; then
  cmake --preset default >/dev/null
fi

echo "-- clang-tidy"
# (pipefail keeps clang-tidy's status; the filter drops its per-file tallies
# of suppressed warnings from system headers)
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p build/default --quiet 2>&1 |
  { grep -v -E '^[0-9]+ warnings? generated\.$' || true; }

echo "-- cppcheck"
# constParameterCallback in the benchmarks: cppcheck cannot see that the
# range-for over a benchmark::State mutates it, and it has no model of Google
# Benchmark to tell it.
cppcheck --project=build/default/compile_commands.json --library=googletest \
  --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 \
  --quiet --suppress=missingIncludeSystem --suppress="constParameterCallback:bench/*"

echo "lint: clean"
