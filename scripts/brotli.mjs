// Brotli at its highest quality, the same bytes for the same input with this
// Node.js's zlib: `brotli(bytes)`, or as a command, stdin compressed to
// stdout, for the files that a server sends precompressed (nginx's
// brotli_static).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

export function brotli(bytes) {
  return brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) process.stdout.write(brotli(readFileSync(0)));
