// The page's one state (state.js) and the address written from it, outside a
// browser: what a link names, read back from the address the state writes,
// and which parts of the state a change changes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const site = new URL('../../web/site/', import.meta.url);
const context = vm.createContext({});
context.self = context;
for (const script of ['address.js', 'state.js']) vm.runInContext(readFileSync(new URL(script, site), 'utf8'), context);
const { VantreelState } = context;
// (the page writes rates and views with its own digits; these keep them as typed)
const texts = { rateText: (rate) => String(rate), diagramText: (view) => view.join(',') };
const plain = (value) => JSON.parse(JSON.stringify(value));

test('a link names each choice, and a value the page cannot read leaves the default', () => {
  const defaults = { map: 'logistic', start: 500, twin: false, picture: 'orbit', iterate: 1 };
  const cases = [
    ['', defaults],
    ['#f=sine&x0=0.300&twin=1&view=distance&n=3', { map: 'sine', start: 300, twin: true, picture: 'distance', iterate: 3 }],
    // the distance is the twin's: without it, the orbit
    ['#view=distance', defaults],
    ['#x0=0.3005', { ...defaults, start: 301 }],
    ['#f=cubic&x0=1.5&view=map&n=9&twin=yes', defaults],
    ['#x0=0&n=0', defaults],
    ['#f=tent&f=sine', { ...defaults, map: 'tent' }],
  ];
  for (const [hash, choice] of cases) assert.deepEqual(plain(VantreelState.read(hash).choice), choice, hash);
  assert.deepEqual(plain(VantreelState.read('#r=3.8318740552&map=3.82,3.87,0,1&edges=1')),
    { choice: defaults, rate: { value: 3.8318740552, decimals: 10 }, diagram: [3.82, 3.87, 0, 1], edges: true });
  assert.deepEqual(plain(VantreelState.read('#r=-1&map=3.82,3.87,0&edges=2')),
    { choice: defaults, rate: null, diagram: null, edges: false });
});

test('the address of a state reads back as the same state', () => {
  const states = [
    {},
    { paused: true, rate: 3.57 },
    { paused: true, rate: 4, map: 'quartic', start: 1, twin: true, picture: 'cobweb', iterate: 8 },
    { paused: false, rate: 3.2, picture: 'histogram', diagram: [3.5, 3.6, 0.3, 0.9], edges: true },
  ];
  for (const values of states) {
    const state = VantreelState.create(values).now;
    const hash = VantreelState.address(state, texts);
    const read = VantreelState.read(hash);
    for (const key of VantreelState.pictureKeys) assert.equal(read.choice[key], state[key], `${hash}: ${key}`);
    assert.deepEqual(plain(read.diagram ?? VantreelState.wholeDiagram), plain(state.diagram), hash);
    assert.equal(read.edges, state.edges, hash);
    // (the rate is linked while paused only: a playing sweep moves on)
    assert.equal(read.rate?.value ?? null, state.paused ? state.rate : null, hash);
  }
  assert.equal(VantreelState.address(VantreelState.create().now, texts), '', 'the defaults write no address');
});

test('a change answers what it changed, a view by its values', () => {
  const state = VantreelState.create({ diagram: [3.5, 3.6, 0, 1] });
  assert.deepEqual(plain(state.set({ diagram: [3.5, 3.6, 0, 1], map: 'logistic' })), []);
  const before = state.now;
  assert.deepEqual(plain(state.set({ diagram: [3.5, 3.7, 0, 1], twin: true, start: 500 })), ['diagram', 'twin']);
  assert.notEqual(state.now, before, 'a change makes a new state');
  assert.equal(before.twin, false, 'the state before is left as it was');
  assert.throws(() => { state.now.map = 'sine'; }, TypeError, 'only set changes the state');
});
