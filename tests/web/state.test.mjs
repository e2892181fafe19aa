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
// The program's list of its built-in maps, as the build writes it for the page.
const programMaps = JSON.parse(readFileSync(process.env.VANTREEL_MAPS, 'utf8'));
context.VantreelMaps = programMaps;
for (const script of ['address.js', 'state.js']) vm.runInContext(readFileSync(new URL(script, site), 'utf8'), context);
const { VantreelState } = context;
// (the page writes rates and views with its own digits; these keep them as typed)
const texts = { rateText: (rate) => String(rate), diagramText: (view) => view.join(',') };
const plain = (value) => JSON.parse(JSON.stringify(value));
// A typed map read from a link, in this file's own objects (NaN kept).
const ownOf = ({ own }) => own && { formula: own.formula, ranges: [...own.ranges] };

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
    { choice: defaults, own: null, rate: { value: 3.8318740552, decimals: 10 }, diagram: [3.82, 3.87, 0, 1], edges: true });
  assert.deepEqual(plain(VantreelState.read('#r=-1&map=3.82,3.87,0&edges=2')),
    { choice: defaults, own: null, rate: null, diagram: null, edges: false });
});

test('x0= and map= read signed numbers and exponents too, and every plain decimal as before', () => {
  const starts = [['#x0=0.300', 300], ['#x0=3e-1', 300], ['#x0=+0.25', 250], ['#x0=-0.3', 500], ['#x0=1e3', 500],
    ['#x0=.5', 500], ['#x0=0.5e', 500], ['#x0=2E-3', 2]];
  for (const [hash, start] of starts) assert.equal(VantreelState.read(hash).choice.start, start, hash);
  const views = [['#map=3.82,3.87,0,1', [3.82, 3.87, 0, 1]], ['#map=3.5e0,36e-1,0,1e0', [3.5, 3.6, 0, 1]],
    ['#map=-1,4,-0.5,1', [-1, 4, -0.5, 1]], ['#map=3.5,3.6,0,1,2', null], ['#map=3.5,3.6,0,--1', null]];
  for (const [hash, view] of views) assert.deepEqual(plain(VantreelState.read(hash).diagram), view, hash);
});

test('a link\'s f= that names no built-in map is a typed map, with its ranges', () => {
  const whole = [0, 4, 0, 1];
  const cases = [
    ['#f=r*x%20-%20x%5E3&range=0,3,-2,2', { formula: 'r*x - x^3', ranges: [0, 3, -2, 2] }],
    ['#f=x*exp(r*(1-x))', { formula: 'x*exp(r*(1-x))', ranges: whole }],
    ['#range=2e-3,1E1,-1e+2,+5&f=r%2Fx', { formula: 'r/x', ranges: [0.002, 10, -100, 5] }],
    // (ends that are no numbers, for the program to refuse with its message)
    ['#f=r*x&range=0,4,1', { formula: 'r*x', ranges: [NaN, NaN, NaN, NaN] }],
    ['#f=r*x&range=4,0,x,1', { formula: 'r*x', ranges: [4, 0, NaN, 1] }],
    ['#f=cubic', { formula: 'cubic', ranges: whole }],
    ['#f=r*x%2', { formula: 'r*x%2', ranges: whole }],
    ['#f=sine&range=0,3,-2,2', null],
    ['#range=0,3,-2,2', null],
  ];
  for (const [hash, own] of cases) {
    const read = VantreelState.read(hash);
    assert.deepEqual(ownOf(read), own, hash);
    assert.equal(read.choice.map, hash.includes('f=sine') ? 'sine' : 'logistic', `${hash}: the map in use stays`);
  }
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
    assert.deepEqual(plain(read.diagram ?? VantreelState.whole(state)), plain(state.diagram), hash);
    assert.equal(read.edges, state.edges, hash);
    // (the rate is linked while paused only: a playing sweep moves on)
    assert.equal(read.rate?.value ?? null, state.paused ? state.rate : null, hash);
  }
  assert.equal(VantreelState.address(VantreelState.create().now, texts), '', 'the defaults write no address');
});

test('a typed map\'s address holds its formula percent-encoded and its ranges, and reads back as them', () => {
  const typed = [
    ['r*x - x^3', [0, 3, -2, 2], '#f=r*x%20-%20x%5E3&range=0,3,-2,2'],
    ['x*exp(r*(1-x))', [0, 4, 0, 1], '#f=x*exp(r*(1-x))'],
    ['r/4*(1-abs(2*x-1)^6) & 1', [1e-7, 0.1 + 0.2, -1e6 / 3, 1e21], null],
    ['r·x·(1 − x)', [0.5, 4, 0, 1], '#f=r%C2%B7x%C2%B7(1%20%E2%88%92%20x)&range=0.5,4,0,1'],
  ];
  for (const [formula, ranges, written] of typed) {
    // (its whole diagram, its ranges, is the view shown: no map=)
    const state = VantreelState.create({ map: 'own', formula, ranges, twin: true, diagram: ranges }).now;
    const hash = VantreelState.address(state, texts);
    if (written) assert.equal(hash, `${written}&twin=1`);
    const read = VantreelState.read(hash);
    assert.deepEqual(ownOf(read), { formula, ranges }, hash);
    assert.equal(read.choice.twin, true, hash);
  }
  // (a typed map not drawn writes no formula: the map in use is the address's)
  const untaken = VantreelState.create({ formula: 'r*x', ranges: [0, 3, -2, 2] }).now;
  assert.equal(VantreelState.address(untaken, texts), '');
  assert.equal(VantreelState.filePrefix(VantreelState.create({ map: 'own', formula: 'r*x' }).now), '-own');
});

test('a typed map\'s x₀ is a thousandth of its x range, linked as its value', () => {
  const own = (ranges, start) => VantreelState.create({ map: 'own', formula: 'r*x', ranges, diagram: ranges, start }).now;
  const cases = [
    // ranges, start, x0= written (none for the middle), the twin's offset, decimals shown
    [[0, 3, -2, 2], 350, '-0.6', 0.004, 3],
    [[0, 3, -2, 2], 500, null, 0.004, 3],
    [[0, 4, 0, 6], 1, '0.006', 0.006, 3],
    [[0, 4, 0.1, 0.2], 999, '0.1999', 1e-4, 4],
    [[0, 4, 0, 1], 300, '0.300', 0.001, 3],
  ];
  for (const [ranges, start, written, step, decimals] of cases) {
    const state = own(ranges, start);
    const hash = VantreelState.address(state, texts);
    const x0 = new URLSearchParams(hash.slice(1)).get('x0');
    assert.equal(x0, written, `${ranges}: ${start}`);
    assert.equal(VantreelState.read(hash).choice.start, start, hash);
    assert.ok(Math.abs(VantreelState.startStep(ranges) - step) < 1e-15, `${ranges}`);
    assert.equal(VantreelState.startDecimals(ranges), decimals, `${ranges}`);
  }
  // The whole diagram is the typed map's ranges, the built-in maps' [0, 4] × [0, 1].
  assert.deepEqual(plain(VantreelState.whole(own([0, 3, -2, 2], 500))), [0, 3, -2, 2]);
  assert.deepEqual(plain(VantreelState.whole(VantreelState.create({ formula: 'r*x', ranges: [0, 3, -2, 2] }).now)),
    [0, 4, 0, 1]);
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

test('the built-in maps are the program\'s, in its order, with their formulas and ranges', () => {
  assert.deepEqual(plain(VantreelState.maps), ['logistic', 'sine', 'quartic', 'tent']);
  assert.deepEqual(programMaps.map(({ id, formula, ranges }) => [id, formula, ranges]), [
    ['logistic', 'r·x·(1 − x)', [0, 4, 0, 1]],
    ['sine', '(r/4)·sin(πx)', [0, 4, 0, 1]],
    ['quartic', '(r/4)·(1 − (2x − 1)⁴)', [0, 4, 0, 1]],
    ['tent', '(r/4)·(1 − |2x − 1|)', [0, 4, 0, 1]],
  ]);
  const humps = ['one', 'none', 'several', 'corner'];
  for (const { id, hump } of programMaps) assert.ok(humps.includes(hump), `${id}: ${hump}`);
  // a map's number in the program is its place; the typed map's comes after them
  assert.deepEqual(['logistic', 'tent', 'own'].map((map) => VantreelState.mapNumber({ map })), [0, 3, 4]);
});
