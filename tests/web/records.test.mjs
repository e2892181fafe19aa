// The program's records read by their fields' names (records.js), outside a
// browser, from a module's memory as the program lays it out: fields of
// several values, fields that name cases, and tables of rows with plain
// values after them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const site = new URL('../../web/site/', import.meta.url);
const context = vm.createContext({});
context.self = context;
context.TextDecoder = TextDecoder;
for (const script of ['pixels.js', 'records.js']) vm.runInContext(readFileSync(new URL(script, site), 'utf8'), context);
const { VantreelRecords } = context;
const plain = (value) => JSON.parse(JSON.stringify(value));

// A module whose memory holds `layouts` as text at 0 and `values` as doubles at 64 × 8.
function moduleWith(layouts, values) {
  const memory = new ArrayBuffer(8 * (64 + values.length));
  const bytes = new TextEncoder().encode(`${layouts}\0`);
  new Uint8Array(memory).set(bytes);
  new Float64Array(memory, 8 * 64).set(values);
  return { HEAPU8: new Uint8Array(memory), HEAPF64: new Float64Array(memory), _VantreelRecordLayouts: () => 0 };
}
const at = 8 * 64;

test('a record is read by its fields, cases by their names', () => {
  const module = moduleWith('Orbit:says, period, count, values[3]\nOrbit.says=settles cycle unsettled\n',
    [1, 2, 2, 0.25, 0.75, 0]);
  assert.deepEqual(plain(VantreelRecords.read(module, 'Orbit', at)),
    { says: 'cycle', period: 2, count: 2, values: [0.25, 0.75, 0] });
});

test('a table is its header with its rows, and the plain values after them', () => {
  const layouts = 'Head:windows, mergings\nRow:period, onset\nRow.period=one two three\n';
  const module = moduleWith(layouts, [2, 3, 0, 3.5, 2, 3.8, 3.67, 3.59, 3.57]);
  assert.deepEqual(plain(VantreelRecords.table(module, at, 'Head', 'Row', 'windows', 'mergings')), {
    windows: [{ period: 'one', onset: 3.5 }, { period: 'three', onset: 3.8 }],
    mergings: [3.67, 3.59, 3.57],
  });
  const empty = moduleWith(layouts, [0, 0]);
  assert.deepEqual(plain(VantreelRecords.table(empty, at, 'Head', 'Row', 'windows', 'mergings')),
    { windows: [], mergings: [] });
});
