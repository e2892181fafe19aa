// What the picture shows besides the rate, in Chromium: the orbit or the
// cobweb, from any start x₀, with or without the twin, each frame exactly the
// C++ frame; the view switch, the start slider's keys, the address, the
// twin's words and the saved picture.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  captureCanvas, diagramPixels, firstDifference, maps, programDiagram, programFormula, programFrame, programOrbitCsv,
  sweepRates, untilPicture,
} from './browser.mjs';
import { orbit, orbitSentence, twinSentence } from './orbit_words.mjs';
import { AxeBuilder, PNG } from './packages.mjs';
import {
  assertClean, assertShows, desktop, english, fill, openerOf, savedFile, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared, { viewport: desktop });

const defaults = { view: 'orbit', start: 500, twin: false };
// The address of rate `r` ("3.570") with choice `choice`, as the page writes it.
const fragmentOf = (r, choice) => {
  const c = { ...defaults, ...choice };
  return `#r=${r}` + (c.start === 500 ? '' : `&x0=${(c.start / 1000).toFixed(3)}`) + (c.twin ? '&twin=1' : '')
    + (c.view === 'orbit' ? '' : '&view=cobweb');
};
const describeChoice = (c) => `${c.view} from ${c.start / 1000}${c.twin ? ' with the twin' : ''}`;

// Waits until the canvas shows exactly the C++ frame `frame` for choice `choice`.
async function assertPicture(page, frame, choice, what = describeChoice(choice)) {
  await untilPicture(() => captureCanvas(page), await programFrame(frame, { ...defaults, ...choice }), 721,
    `${what}: frame ${frame}`);
}

// What the controls show: the view checked, the start and the twin.
const controls = (page) => page.evaluate(() => ({
  view: document.getElementById('view-kind').value,
  start: Number(document.getElementById('start').value),
  twin: document.getElementById('twin').checked,
}));
const hash = (page) => page.evaluate(() => location.hash);

describe('the picture chosen', () => {
  test('switches between orbit and cobweb by its control and by V, with its labels and address', async (t) => {
    const { page, seen } = await open(t, '#r=2.800');
    await assertShows(page, 1400);
    await page.locator('#view-kind').selectOption('cobweb');
    await assertPicture(page, 1400, { view: 'cobweb' });
    assert.equal(await hash(page), '#r=2.800&view=cobweb');
    assert.match(await page.locator('#canvas').getAttribute('aria-label'), /^Logistic map: cobweb plot/);
    assert.match(await page.locator('#caption').textContent(), /^The cobweb/);
    assert.deepEqual(await page.locator('#axis-first, #axis-last').allTextContents(), ['x = 0', 'x = 1']);

    // V from the page, and from a slider, whose own keys are its arrows.
    await page.locator('#toggle').focus();
    await page.keyboard.press('v');
    await assertPicture(page, 1400, {});
    assert.equal(await hash(page), '#r=2.800');
    assert.equal((await controls(page)).view, 'orbit');
    assert.deepEqual(await page.locator('#axis-first, #axis-last').allTextContents(), ['step 0', 'step 72']);
    await page.keyboard.press('V');
    await assertPicture(page, 1400, { view: 'cobweb' });
    assert.equal(await page.locator('#view-kind').inputValue(), 'cobweb');
    await page.locator('#slider').focus();
    await page.keyboard.press('v');
    await assertPicture(page, 1400, {});
    assert.equal((await controls(page)).view, 'orbit', 'V on the rate slider');
    await assertShows(page, 1400, 'the frame stays', { exact: false });
    await assertClean(page, seen);
  });

  // Each choice through the address, on the paused frame: exact pixels, the
  // controls, and the twin's sentence after the orbit's.
  const choices = [
    { r: '2.800', frame: 1400, view: 'cobweb', start: 500, twin: false },
    { r: '3.200', frame: 1600, view: 'cobweb', start: 300, twin: true },
    { r: '3.800', frame: 1900, view: 'cobweb', start: 999, twin: true },
    { r: '3.570', frame: 1785, view: 'orbit', start: 1, twin: true },
    { r: '3.900', frame: 1950, view: 'orbit', start: 123, twin: false },
    { r: '3.800', frame: 1900, view: 'orbit', start: 500, twin: true },
    { r: '3.830', frame: 1915, view: 'cobweb', start: 500, twin: true },
  ];
  test('draws exactly the program\'s frame for each view, start and twin, and tells of the twin', async (t) => {
    const { page, seen } = await open(t, '#r=1.000');
    await assertShows(page, 500);
    const rates = await sweepRates();
    for (const c of choices) {
      const fragment = fragmentOf(c.r, c);
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await assertShows(page, c.frame, fragment, { exact: false });
      await assertPicture(page, c.frame, c, fragment);
      assert.deepEqual(await controls(page), { view: c.view, start: c.start, twin: c.twin }, fragment);
      assert.equal(await hash(page), fragment);
      assert.equal(await page.locator('#start-value').textContent(), `x₀ = ${(c.start / 1000).toFixed(3)}`);
      const start = c.start / 1000;
      const twinStart = (c.start === 999 ? 998 : c.start + 1) / 1000;
      const rate = rates[c.frame];
      const sentence = orbitSentence(rate, start) + (c.twin ? ' ' + twinSentence(rate, start, twinStart) : '');
      await until(page, (s) => document.getElementById('words').textContent === s, sentence, { what: sentence });
    }
    // The table holds each sentence: chaos parts the twins within the steps
    // shown, a cycle draws them closer; and at r = 3.830 from 0.500, where the
    // largest gap after the start rounds to 0.000, the two draw closer from
    // the 0.001 they start apart.
    assert.match(twinSentence(rates[1900], 0.999, 0.998), /moves more than 0\.1 away at step/);
    assert.match(twinSentence(rates[1600], 0.3, 0.301), /draws closer/);
    assert.match(twinSentence(rates[1915], 0.5, 0.501),
      /^The orbit from 0\.501 draws closer to it: 0\.001 apart at the start, 0\.000 after 72 steps\./);
    assert.match(twinSentence(rates[1740], 0.3, 0.301), /stays within 0\.0\d\d of it/);
    await assertClean(page, seen);
  });

  test('moves the start by its slider\'s keys, says its value and draws from it once it rests', async (t) => {
    const { page, seen } = await open(t, '#r=3.200');
    await assertShows(page, 1600);
    await page.locator('#start').focus();
    const keys = [
      ['ArrowRight', 501], ['ArrowUp', 502], ['PageUp', 552], ['ArrowLeft', 551], ['ArrowDown', 550],
      ['PageDown', 500], ['End', 999], ['ArrowRight', 999], ['PageUp', 999], ['Home', 1], ['ArrowLeft', 1],
      ['PageDown', 1], ['PageUp', 51],
    ];
    for (const [key, start] of keys) {
      await page.keyboard.press(key);
      const text = `x₀ = ${(start / 1000).toFixed(3)}`;
      assert.equal(await page.locator('#start').inputValue(), String(start), key);
      assert.equal(await page.locator('#start-value').textContent(), text, key);
      assert.equal(await page.locator('#start').getAttribute('aria-valuetext'), text, key);
    }
    await assertPicture(page, 1600, { start: 51 });
    assert.equal(await hash(page), '#r=3.200&x0=0.051');
    // Back at 0.500, the frame is the sweep's own again.
    await page.keyboard.press('PageUp');
    for (let i = 0; i < 8; i += 1) await page.keyboard.press('PageUp');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.locator('#start').inputValue(), '500');
    await assertShows(page, 1600, 'at 0.500');
    assert.equal(await hash(page), '#r=3.200');
    await assertClean(page, seen);
  });

  test('keeps the choice in the address while playing, without the rate', async (t) => {
    const { page, seen } = await open(t);
    await page.locator('#twin').check();
    await page.locator('#view-kind').selectOption('cobweb');
    await page.locator('#start').fill('250');
    await until(page, () => location.hash === '#x0=0.250&twin=1&view=cobweb', undefined, { what: 'the address' });
    assert.equal(await page.locator('#toggle').textContent(), 'Pause', 'still playing');
    await page.locator('#twin').uncheck();
    await until(page, () => location.hash === '#x0=0.250&view=cobweb', undefined, { what: 'the twin left out' });
    await assertClean(page, seen);
  });

  // Bad values leave the default; good ones are rounded to a thousandth.
  const links = [
    ['x0=0', defaults], ['x0=1', defaults], ['x0=0.0004', defaults], ['x0=0.9996', defaults], ['x0=-0.3', defaults],
    ['x0=abc', defaults], ['x0=-3e-1', defaults], ['x0=.5', defaults], ['x0=0.5.1', defaults], ['x0=%30.3', defaults],
    ['twin=2', defaults], ['twin=true', defaults], ['twin=', defaults], ['view=Cobweb', defaults],
    ['view=map', defaults], ['view=', defaults],
    ['x0=0.3004', { ...defaults, start: 300 }], ['x0=0.3005', { ...defaults, start: 301 }],
    ['x0=0.0005', { ...defaults, start: 1 }], ['x0=0.999', { ...defaults, start: 999 }],
    ['x0=3e-1', { ...defaults, start: 300 }], ['x0=+25E-2', { ...defaults, start: 250 }],
    ['x0=0.30&twin=1&view=orbit', { ...defaults, start: 300, twin: true }],
    ['view=cobweb&x0=0.7&twin=1', { view: 'cobweb', start: 700, twin: true }],
  ];
  test('reads x0, twin and view from a link, and ignores what it cannot read', async (t) => {
    const { page, seen } = await open(t, '#r=2.000');
    await assertShows(page, 1000);
    for (const [params, wanted] of links) {
      // From another choice each time, so that a link that is ignored shows.
      await page.evaluate(() => { location.hash = '#r=2.000&x0=0.900&twin=1&view=cobweb'; });
      await until(page, () => document.getElementById('start').value === '900', undefined, { what: 'set up' });
      await page.evaluate((f) => { location.hash = f; }, `#r=2.000&${params}`);
      await until(page, (w) => document.getElementById('start').value === String(w.start)
        && document.getElementById('twin').checked === w.twin
        && document.getElementById('view-kind').value === w.view, wanted, { what: params });
      const written = fragmentOf('2.000', wanted);
      await until(page, (w) => location.hash === w, written, { what: `${params} written as ${written}` });
    }
    await assertPicture(page, 1000, links.at(-1)[1]);
    await assertClean(page, seen);
  });
  // A frame shown between the link and its event writes the page's own
  // address; the link must still be taken.
  test('takes a link whose address the page wrote over before it heard of it', async (t) => {
    const { page, seen } = await open(t, '#r=2.000');
    await assertShows(page, 1000);
    await page.evaluate(() => {
      location.hash = '#r=2.000&x0=0.300&view=cobweb';
      history.replaceState(history.state, '', location.pathname + '#r=2.000');
    });
    const wanted = { ...defaults, start: 300, view: 'cobweb' };
    await until(page, (w) => location.hash === w, fragmentOf('2.000', wanted), { what: 'the link taken' });
    await assertPicture(page, 1000, wanted);
    await assertClean(page, seen);
  });
});

describe('the map chosen', () => {
  // The page's texts that name map `map`, in English.
  async function assertNamed(page, map) {
    const named = await page.evaluate(() => ({
      heading: document.getElementById('formula').textContent,
      title: document.title,
      canvas: document.getElementById('canvas').getAttribute('aria-label'),
      map: document.getElementById('map').getAttribute('aria-label'),
      caption: document.querySelector('#caption span').textContent,
    }));
    const name = english[`map-${map}`];
    const formula = await programFormula(map);
    assert.deepEqual(named, {
      heading: `x ← ${formula}`,
      title: map === 'logistic' ? english.title : fill(english['title-map'], { map: name }),
      canvas: fill(english['canvas-label'], { map: name }),
      map: fill(english['map-label'], { map: name }),
      caption: fill(english.caption, { map: name, formula }),
    }, map);
  }
  // The picture and the diagram of map `map`, exactly the program's.
  async function assertMapShown(page, map, frame, view = 'orbit', start = 500) {
    await untilPicture(() => captureCanvas(page), await programFrame(frame, { view, start, map }), 721,
      `the ${map} map's ${view} at frame ${frame}`);
    await untilPicture(() => diagramPixels(page), await programDiagram(undefined, map), 1000, `the ${map} map's diagram`);
  }

  test('draws each map chosen by its menu, by N and by f=, exactly as the program does', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await assertShows(page, 1750);
    // The menu as the page opens is the program's, before the program runs.
    const opening = await page.evaluate(() => Array.from(document.getElementById('map-kind').options,
      (o) => [o.value, o.textContent]));
    assert.deepEqual(opening.map(([value]) => value), [...maps, 'own']);
    for (const map of ['sine', 'quartic', 'tent', 'logistic']) {
      await page.locator('#map-kind').selectOption(map);
      await assertMapShown(page, map, 1750);
      assert.equal(await hash(page), map === 'logistic' ? '#r=3.500' : `#r=3.500&f=${map}`);
      await assertNamed(page, map);
      const entry = `${english[`map-entry-${map}`]}: \u2066${await programFormula(map)}\u2069`;
      assert.equal(opening[maps.indexOf(map)][1], entry, 'as the page opens');
      assert.equal(await page.locator(`#map-kind option[value="${map}"]`).textContent(), entry);
    }
    // N goes on to the next map, and after the tent to the logistic map; the
    // cobweb, the start and the twin stay.
    await page.keyboard.press('v');
    await page.locator('#twin').check();
    for (const map of ['sine', 'quartic', 'tent', 'logistic', 'sine']) {
      await page.locator('#toggle').focus();
      await page.keyboard.press('n');
      await untilPicture(() => captureCanvas(page), await programFrame(1750, { view: 'cobweb', twin: true, map }),
        721, `N: the ${map} map's cobweb`);
    }
    assert.equal(await hash(page), '#r=3.500&f=sine&twin=1&view=cobweb');
    // From a link; an unknown map is ignored like any value the page cannot
    // read (as a typed map's formula, it opens the typed map's fields with
    // what is wrong with it, and the menu shows them).
    for (const [fragment, map, view] of [['#r=3.500&f=quartic', 'quartic', 'orbit'],
      ['#r=3.500&f=tent&view=cobweb', 'tent', 'cobweb'], ['#r=3.500&f=bogus', 'logistic', 'orbit'],
      ['#r=3.500&f=sine', 'sine', 'orbit'], ['#r=3.500&f=Sine', 'logistic', 'orbit']]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      const typed = !maps.includes(fragment.split('f=')[1].split('&')[0]);
      await until(page, (m) => document.getElementById('map-kind').value === m, typed ? 'own' : map, { what: fragment });
      assert.equal(await page.locator('#own-map').isVisible(), typed, `${fragment}: the typed map's fields`);
      await assertMapShown(page, map, 1750, view);
      await until(page, (f) => location.hash === f, map === 'logistic' ? '#r=3.500' : fragment.replace('&view=orbit', ''),
        { what: `${fragment} written` });
    }
    await assertClean(page, seen);
  });

  test('opens on a map from a link, and names the saved files after it', async (t) => {
    const { page, seen } = await open(t, '#r=3.500&f=sine&x0=0.300');
    await assertShows(page, 1750, '', { exact: false });
    await assertMapShown(page, 'sine', 1750, 'orbit', 300);
    await assertNamed(page, 'sine');
    // (the program's own account of the sine map at r = 3.500: chaos)
    assert.match(await page.locator('#words').textContent(), /^At r = 3\.500 the orbit does not settle.*: chaos\.$/);
    const picture = await savedFile(page, '#save');
    assert.equal(picture.name, 'vantreel-sine-r3.500-x0.300.png');
    assert.equal(firstDifference(PNG.sync.read(picture.bytes).data, await programFrame(1750, { start: 300, map: 'sine' }),
      721), null);
    const numbers = await savedFile(page, '#save-numbers');
    assert.equal(numbers.name, 'vantreel-sine-r3.500-x0.300.csv');
    assert.equal(numbers.bytes.toString('utf8'), await programOrbitCsv(1750, 300, false, 'sine'));
    const diagram = await savedFile(page, '#map-save');
    assert.equal(diagram.name, 'vantreel-sine-map.png');
    assert.equal(firstDifference(PNG.sync.read(diagram.bytes).data, await programDiagram(undefined, 'sine')), null);

    // Another map keeps r, x₀ and a zoomed diagram's view, drawn for it.
    const view = [3.5, 3.6, 0.3, 0.9];
    await page.evaluate(() => { location.hash = '#r=3.500&f=sine&x0=0.300&map=3.5,3.6,0.3,0.9'; });
    await untilPicture(() => diagramPixels(page), await programDiagram(view, 'sine'), 1000, 'the sine map zoomed');
    await page.locator('#map-kind').selectOption('quartic');
    await untilPicture(() => diagramPixels(page), await programDiagram(view, 'quartic'), 1000, 'the quartic map zoomed');
    await untilPicture(() => captureCanvas(page), await programFrame(1750, { start: 300, map: 'quartic' }), 721,
      'the quartic map\'s orbit from 0.300');
    assert.equal(await hash(page), '#r=3.500&f=quartic&x0=0.300&map=3.5,3.6,0.3,0.9');
    await assertClean(page, seen);
  });
});

describe('the saved picture of the view shown', () => {
  const combinations = [
    [{}, 'vantreel-r3.570.png'],
    [{ start: 300 }, 'vantreel-r3.570-x0.300.png'],
    [{ twin: true }, 'vantreel-r3.570-twin.png'],
    [{ view: 'cobweb' }, 'vantreel-r3.570-cobweb.png'],
    [{ start: 300, twin: true, view: 'cobweb' }, 'vantreel-r3.570-x0.300-twin-cobweb.png'],
    [{ start: 999, twin: true }, 'vantreel-r3.570-x0.999-twin.png'],
  ];
  test('is named for each part that is not the default, and holds the program\'s pixels', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    for (const [choice, name] of combinations) {
      const c = { ...defaults, ...choice };
      await page.evaluate((f) => { location.hash = f; }, fragmentOf('3.570', c));
      await assertPicture(page, 1785, c);
      const saved = await savedFile(page, '#save');
      assert.equal(saved.name, name);
      const png = PNG.sync.read(saved.bytes);
      assert.equal(firstDifference(png.data, await programFrame(1785, c), 721), null, name);
    }
    await assertClean(page, seen);
  });

  // Byte for byte the program's text, and read back: each x the orbit's own
  // single-precision value, and the twin's distance from it.
  test('saves the orbit\'s numbers, and the twin\'s beside them, as the program writes them', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    const rates = await sweepRates();
    for (const [frame, choice, name, header] of [
      [1785, {}, 'vantreel-r3.570.csv', 'n,x,rate'],
      [1915, { start: 300, twin: true, view: 'cobweb' }, 'vantreel-r3.830-x0.300-twin-cobweb.csv', 'n,x,twin,distance,rate'],
    ]) {
      const c = { ...defaults, ...choice };
      await page.evaluate((f) => { location.hash = f; }, fragmentOf(rates[frame].toFixed(3), c));
      await assertPicture(page, frame, c);
      const saved = await savedFile(page, '#save-numbers');
      assert.equal(saved.name, name);
      const text = saved.bytes.toString('utf8');
      assert.equal(text, await programOrbitCsv(frame, c.start, c.twin), name);
      const lines = text.split('\r\n');
      assert.equal(lines.pop(), '', 'the last row ends in CRLF');
      assert.equal(lines.shift(), header);
      assert.equal(lines.length, 73);
      const [x, y] = [orbit(rates[frame], c.start / 1000), orbit(rates[frame], (c.start + 1) / 1000)];
      lines.forEach((line, n) => {
        const fields = line.split(',').map(Number);
        assert.equal(fields[0], n);
        assert.equal(Math.fround(fields[1]), x[n], `${name} x${n}`);
        // The rate the orbit is stepped with, exactly, so that a spreadsheet can step it again.
        assert.equal(Math.fround(fields.at(-1)), rates[frame], `${name} rate ${n}`);
        if (c.twin) {
          assert.equal(Math.fround(fields[2]), y[n], `${name} twin ${n}`);
          assert.equal(Math.fround(fields[3]), Math.fround(Math.abs(x[n] - y[n])), `${name} distance ${n}`);
        }
      });
    }
    await assertClean(page, seen);
  });
});

describe('the picture\'s controls', () => {
  for (const size of [desktop, { width: 390, height: 844 }]) {
    test(`have no accessibility violations in the cobweb with the twin at ${size.width} × ${size.height}`,
      async (t) => {
        const { page, seen } = await open(t, '#r=3.800&twin=1&view=cobweb', { viewport: size });
        await assertShows(page, 1900, '', { exact: false });
        await until(page, () => /The orbit from/.test(document.getElementById('words').textContent));
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), []);
        await assertClean(page, seen);
      });
  }
});
