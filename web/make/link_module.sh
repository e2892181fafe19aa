#!/bin/sh
# Usage: link_module.sh WASM_OPT LINK_COMMAND...
# Runs the module's link, then optimises the module it wrote (the output's
# name with .wasm for .js) once more for size with wasm-opt WASM_OPT:
# Emscripten optimises before it instruments the module for Asyncify, and
# what the instrumenting adds is left as it is. The features and assumptions
# are the link's own (SIMD, non-trapping conversions, memory below 1 KB unused
# and zero-filled at start).
set -e
wasm_opt=$1
shift
"$@"
output=
previous=
for argument in "$@"; do
  [ "$previous" = -o ] && output=$argument
  previous=$argument
done
[ -n "$output" ] || { echo "link_module.sh: no -o in the link command" >&2; exit 1; }
module=${output%.js}.wasm
"$wasm_opt" --mvp-features --enable-nontrapping-float-to-int --enable-simd --low-memory-unused --zero-filled-memory \
  -Oz "$module" -o "$module"
