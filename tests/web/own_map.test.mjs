// The map typed on the page, in Chromium: "Your own…" in the map menu opens
// its fields over the page (the picture keeps its place), an example fills
// them, Apply draws the map typed exactly as the program does, over its own
// ranges, what is wrong is said at its field in the page's language while
// the map in use stays drawn, axe finds nothing, a link's typed map is drawn
// and a bad one ignored with its message, and every example is drawn in
// every view, with its diagram.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import {
  captureCanvas, diagramPixels, programDiagram, programDoubling, programFrame, programRatePicture, programTyped,
  readoutIn, untilPicture, waitForFrame,
} from './browser.mjs';
import { AxeBuilder } from './packages.mjs';
import {
  assertClean, assertShows, desktop, english, fill, openerOf, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared, { viewport: desktop });
const wordsOf = (code) => JSON.parse(readFileSync(new URL(`../../web/site/words/${code}.json`, import.meta.url)));
const arabic = wordsOf('ar');
const isolate = (text) => `\u2066${text}\u2069`;

// What the fields hold and say: the formula, the four ends, the message,
// and the fields marked wrong, each described by the message.
const fields = (page) => page.evaluate(() => {
  const ids = ['own-formula', 'own-r1', 'own-r2', 'own-x1', 'own-x2'];
  const error = document.getElementById('own-error');
  return {
    open: !document.getElementById('own-map').hidden,
    values: ids.map((id) => document.getElementById(id).value),
    message: error.hidden ? '' : error.textContent,
    wrong: ids.filter((id) => document.getElementById(id).getAttribute('aria-invalid') === 'true'),
    described: ids.filter((id) => (document.getElementById(id).getAttribute('aria-describedby') ?? '')
      .split(' ').includes('own-error')),
  };
});
// Where the pictures stand.
const pictureBoxes = (page) => page.evaluate(() => ['canvas', 'map'].map((id) => {
  const b = document.getElementById(id).getBoundingClientRect();
  return [b.left, b.top, b.width, b.height];
}));
// Types `values` (formula, r1, r2, x1, x2; undefined leaves a field) and applies with Enter in the last typed.
async function type(page, values) {
  const ids = ['#own-formula', '#own-r1', '#own-r2', '#own-x1', '#own-x2'];
  let last = null;
  for (const [i, value] of values.entries()) {
    if (value === undefined) continue;
    await page.locator(ids[i]).fill(value);
    last = ids[i];
  }
  await page.locator(last).press('Enter');
}
// The logistic map's frame 1750 (r = 3.500) on the canvas, exactly the program's.
const assertLogistic = async (page, what) => untilPicture(() => captureCanvas(page), await programFrame(1750), 721,
  `${what}: the logistic map stays`);
// The map typed as `formula` over `ranges` on the canvas at `rate` (a
// frame's number, or any rate) and in the diagram's whole view, exactly the
// program's.
async function assertTyped(page, formula, ranges, rate, what, options = {}) {
  await programTyped(formula, ranges);
  const expected = Number.isInteger(rate) ? await programFrame(rate, { ...options, map: 'own' })
    : await programRatePicture(rate, { ...options, map: 'own' });
  await untilPicture(() => captureCanvas(page), expected, 721, `${what}: ${formula} on the canvas`);
  await untilPicture(() => diagramPixels(page), await programDiagram(ranges, 'own'), 1000, `${what}: ${formula}'s diagram`);
}

describe('the typed map\'s fields', () => {
  test('show and hide with the menu, over the page; an example fills them; Apply draws it', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await assertShows(page, 1750, '', { exact: false });
    const before = await pictureBoxes(page);
    assert.equal(await page.locator('#map-kind option[value="own"]').textContent(), english['map-entry-own']);
    await page.locator('#map-kind').selectOption('own');
    await until(page, () => document.getElementById('own-map').classList.contains('placed'));
    assert.deepEqual(await fields(page), {
      open: true, values: ['', '0', '4', '0', '1'], message: '', wrong: [], described: [],
    }, 'r from 0 to 4 and x from 0 to 1 at first');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'own-formula');
    assert.deepEqual(await pictureBoxes(page), before, 'the pictures moved as the fields showed');
    // (the panel inside the window)
    const panel = await page.locator('#own-map').boundingBox();
    assert.ok(panel.x >= 0 && panel.y >= 0 && panel.x + panel.width <= desktop.width
      && panel.y + panel.height <= desktop.height, 'the panel is not inside the window');

    const examples = [
      ['cubic', 'r*x - x^3', ['0', '3', '-2', '2']], ['cosine', 'r*cos(x)', ['0', '3', '-3', '3']],
      ['exponential', 'x*exp(r*(1-x))', ['0', '4', '0', '6']], ['quadratic', 'r - x^2', ['0', '2', '-2', '2']],
      ['maximum-2', 'r/4*(1-abs(2*x-1)^2)', ['0', '4', '0', '1']],
      ['maximum-4', 'r/4*(1-abs(2*x-1)^4)', ['0', '4', '0', '1']],
      ['maximum-6', 'r/4*(1-abs(2*x-1)^6)', ['0', '4', '0', '1']],
    ];
    for (const [name, formula, ends] of examples) {
      await page.locator('#own-presets').selectOption(name);
      assert.deepEqual((await fields(page)).values, [formula, ...ends], name);
      const key = name.startsWith('maximum') ? 'own-preset-maximum' : `own-preset-${name}`;
      assert.equal(await page.locator(`#own-presets option[value="${name}"]`).textContent(),
        `${fill(english[key], { order: name.slice(-1) })}: ${isolate(formula)}`);
    }
    await page.locator('#own-presets').selectOption('cubic');
    await page.locator('#own-apply').click();
    assert.deepEqual(await fields(page), {
      open: true, values: ['r*x - x^3', '0', '3', '-2', '2'], message: '', wrong: [], described: [],
    }, 'nothing wrong with the cubic map');
    // (r = 3.5 lies outside its rates: their last frame, 3 − 3/2000)
    await assertTyped(page, 'r*x - x^3', [0, 3, -2, 2], 1999, 'applied');
    await until(page, () => location.hash === '#r=2.9985&f=r*x%20-%20x%5E3&range=0,3,-2,2');
    assert.equal(await page.locator('#formula').textContent(), 'x ← r*x - x^3');
    // (its x labels, −2 and 2, widen the orbit's left margin)
    const applied = await pictureBoxes(page);

    // Esc closes them, back on the menu, which shows the map in use.
    await page.locator('#own-r1').press('Escape');
    assert.equal((await fields(page)).open, false);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('map-kind').value]),
      ['map-kind', 'own']);
    // Opened again as they were left; another map closes them and is drawn.
    await page.locator('#map-kind').selectOption('own');
    assert.deepEqual((await fields(page)).values, ['r*x - x^3', '0', '3', '-2', '2']);
    assert.deepEqual(await pictureBoxes(page), applied);
    await page.locator('#map-kind').selectOption('sine');
    assert.equal((await fields(page)).open, false);
    await untilPicture(() => captureCanvas(page), await programRatePicture(2.9985, { map: 'sine' }), 721,
      'the sine map');
    await until(page, () => location.hash === '#r=2.9985&f=sine');
    // Close closes them too.
    await page.locator('#map-kind').selectOption('own');
    await page.locator('#own-close').click();
    assert.deepEqual(await page.evaluate(() => [document.getElementById('own-map').hidden,
      document.getElementById('map-kind').value]), [true, 'sine']);
    await assertClean(page, seen);
  });

  test('leave the pictures and the controls where they were, and keep inside the window, on every screen', async (t) => {
    const controls = (page) => page.evaluate(() => [...document.querySelectorAll('#controls > .row > *')]
      .filter((e) => e.id !== 'own-map').map((e) => { const b = e.getBoundingClientRect(); return [e.id, b.left, b.top]; }));
    for (const [width, height] of [[390, 844], [360, 640], [844, 390], [1280, 720], [480, 400]]) {
      const { page, seen } = await open(t, '#r=3.500', { viewport: { width, height } });
      await assertShows(page, 1750, '', { exact: false });
      const before = [await pictureBoxes(page), await controls(page)];
      await page.locator('#map-kind').selectOption('own');
      await until(page, () => document.getElementById('own-map').classList.contains('placed'));
      await type(page, ['r*x*y']); // (with its message too)
      assert.deepEqual([await pictureBoxes(page), await controls(page)], before, `${width} × ${height}`);
      const box = await page.locator('#own-map').boundingBox();
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
        `${width} × ${height}: the fields at ${JSON.stringify(box)}`);
      await assertClean(page, seen);
      await page.context().close();
    }
  });

  // What is typed, the message's key and values, and the fields marked wrong.
  const wrongs = [
    [['r*x*y'], 'formula-error-unknown-name', { detail: 'y', position: 5 }, ['own-formula']],
    [['r*(1-x'], 'formula-error-unclosed-parenthesis', { position: 3 }, ['own-formula']],
    [['x+'.repeat(100) + 'x'], 'formula-error-too-long', { position: 201 }, ['own-formula']],
    [['r*x', '4', '0'], 'own-range-order', { name: 'r' }, ['own-r1', 'own-r2']],
    [['r*x', '0', '4', '-1', '2e6'], 'own-range-wide', { name: 'x' }, ['own-x1', 'own-x2']],
    [['r*x', '0', 'four'], 'own-range-number', { name: 'r' }, ['own-r1', 'own-r2']],
  ];
  for (const [code, words] of [['en-US', english], ['ar', arabic]]) {
    test(`say what is wrong and where, in ${code}, and the map in use stays`, async (t) => {
      const { page, seen } = await open(t, '#r=3.500', { locale: code });
      await until(page, (lang) => document.documentElement.lang === lang, code.slice(0, 2));
      await assertShows(page, 1750, '', { exact: false, readout: await readoutIn(words, 1750) });
      await page.locator('#map-kind').selectOption('own');
      const whole = new Intl.NumberFormat(words['@@locale'], { maximumFractionDigits: 0 });
      for (const [typed, key, values, wrong] of wrongs) {
        await page.locator('#own-presets').selectOption('quadratic'); // (every field filled anew)
        await type(page, typed);
        const message = fill(words[key], {
          ...values, detail: values.detail && isolate(values.detail),
          position: values.position && whole.format(values.position),
        });
        const shown = await fields(page);
        assert.deepEqual({ message: shown.message, marked: shown.wrong, described: shown.described },
          { message, marked: wrong, described: wrong }, `${typed}`);
      }
      await assertLogistic(page, code);
      assert.equal(await page.evaluate(() => location.hash), '#r=3.500');
      // Put right, nothing is wrong any more, and it is drawn.
      await type(page, ['r - x^2', '0', '2', '-2', '2']);
      assert.deepEqual(await fields(page).then(({ message, wrong }) => [message, wrong]), ['', []]);
      await assertTyped(page, 'r - x^2', [0, 2, -2, 2], 1999, code);
      await assertClean(page, seen);
    });
  }

  test('read the language\'s digits and decimal sign, signs and exponents, and show the ends in them', async (t) => {
    const { page, seen } = await open(t, '#r=3.500', { locale: 'fa' });
    await until(page, () => document.documentElement.lang === 'fa');
    await page.locator('#map-kind').selectOption('own');
    await page.locator('#own-presets').selectOption('quadratic');
    const persian = new Intl.NumberFormat('fa', { useGrouping: false });
    assert.deepEqual((await fields(page)).values.slice(1), [0, 2, -2, 2].map((v) => persian.format(v)));
    // ۰٫۵ to ۲e-3 is reversed; 5e-1 to 2.5, −2 to ۲ are fine.
    await type(page, ['r - x^2', '۰٫۵', '2e-3']);
    assert.equal((await fields(page)).message, fill(wordsOf('fa')['own-range-order'], { name: 'r' }));
    await type(page, ['r - x^2', '5e-1', '2.5', '\u2212۲', '۲']);
    assert.deepEqual(await fields(page).then(({ message, wrong }) => [message, wrong]), ['', []]);
    await assertClean(page, seen);
  });

  for (const code of ['en-US', 'ar']) {
    test(`have no accessibility violations, open and with an error, in ${code}`, async (t) => {
      const { page } = await open(t, '#r=3.500', { locale: code });
      await waitForFrame(page);
      await page.locator('#map-kind').selectOption('own');
      await until(page, () => document.getElementById('own-map').classList.contains('placed'));
      for (const typed of [['r*x'], ['r*x*y'], ['r*x', '4', '0']]) {
        await type(page, typed);
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`), [],
          `${typed}`);
      }
      // Every field and button reached by Tab, in order.
      await page.locator('#own-formula').focus();
      const reached = [];
      for (let i = 0; i < 8; i += 1) {
        reached.push(await page.evaluate(() => document.activeElement.id));
        await page.keyboard.press('Tab');
      }
      assert.deepEqual(reached, ['own-formula', 'own-presets', 'own-r1', 'own-r2', 'own-x1', 'own-x2', 'own-apply',
        'own-close']);
    });
  }
});

describe('a link\'s typed map', () => {
  test('is drawn from f= and range=, and a bad one is ignored with its message', async (t) => {
    const { page, seen } = await open(t, '#r=2.5&f=r*x%20-%20x%5E3&range=0,3,-2,2e0&x0=-0.6');
    await until(page, () => document.getElementById('rate').textContent === 'r = 2.5000');
    assert.deepEqual(await fields(page), {
      open: false, values: ['r*x - x^3', '0', '3', '-2', '2'], message: '', wrong: [], described: [],
    });
    // (x₀ = −0.6 is the start 350 thousandths up the range from −2 to 2)
    await assertTyped(page, 'r*x - x^3', [0, 3, -2, 2], 2.5, 'a good link', { start: 350 });
    const good = '#r=2.5000&f=r*x%20-%20x%5E3&range=0,3,-2,2&x0=-0.6';
    await until(page, (hash) => location.hash === hash, good);
    assert.equal(await page.locator('#start-value').textContent(), 'x₀ = \u22120.600');

    // Links followed later, each ignored with its message.
    const bad = [
      ['#r=3.500&f=r*x*y', 'formula-error-unknown-name', { detail: isolate('y'), position: 5 },
        ['r*x*y', '0', '4', '0', '1']],
      ['#r=3.500&f=r%2F(x&range=0,4,0,1e7', 'formula-error-unclosed-parenthesis', { position: 3 },
        ['r/(x', '0', '4', '0', '10000000']],
      ['#r=3.500&f=r*x&range=4,0,0,1', 'own-range-order', { name: 'r' }, ['r*x', '4', '0', '0', '1']],
      ['#r=3.500&f=r*x&range=0,4,0,x', 'own-range-number', { name: 'x' }, ['r*x', '0', '4', '0', '']],
    ];
    for (const [fragment, key, values, shown] of bad) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (f) => document.getElementById('own-error').textContent === f, fill(english[key], values),
        { what: fragment });
      assert.deepEqual((await fields(page)).values, shown, fragment);
      // (a link whose map cannot be read leaves the default map, as any value)
      await assertLogistic(page, fragment);
      await until(page, () => location.hash === '#r=3.500', undefined, { what: `${fragment} written` });
    }
    await assertClean(page, seen);
  });
});

describe('every example', () => {
  test('is drawn in every view, with its diagram, exactly as the program draws it', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await waitForFrame(page);
    // Each example at a rate inside its range: a sweep frame's on the
    // built-in ranges (frame 1785, r = 3.570), else that rate itself.
    const examples = [
      ['r*x - x^3', [0, 3, -2, 2], '2.7'], ['r*cos(x)', [0, 3, -3, 3], '2.7'],
      ['x*exp(r*(1-x))', [0, 4, 0, 6], '3.6'], ['r - x^2', [0, 2, -2, 2], '1.8'],
      ['r/4*(1-abs(2*x-1)^2)', [0, 4, 0, 1], '3.570'], ['r/4*(1-abs(2*x-1)^4)', [0, 4, 0, 1], '3.570'],
      ['r/4*(1-abs(2*x-1)^6)', [0, 4, 0, 1], '3.570'],
    ];
    for (const [formula, ranges, rate] of examples) {
      const range = ranges.join(',') === '0,4,0,1' ? '' : `&range=${ranges.join(',')}`;
      const at = rate === '3.570' ? 1785 : Number(rate);
      for (const view of ['orbit', 'cobweb', 'histogram', 'distance', 'renormalisation']) {
        const link = `#r=${rate}&f=${encodeURIComponent(formula)}${range}&twin=1&view=${view}`;
        await page.evaluate((f) => { location.hash = f; }, link);
        await programTyped(formula, ranges);
        const expected = Number.isInteger(at) ? await programFrame(at, { view, twin: true, map: 'own' })
          : await programRatePicture(at, { view, twin: true, map: 'own' });
        await untilPicture(() => captureCanvas(page), expected, 721, link);
      }
      await untilPicture(() => diagramPixels(page), await programDiagram(ranges, 'own'), 1000, `${formula}'s diagram`);
      assert.equal(await page.locator('#formula').textContent(), `x ← ${formula}`);
    }
    await assertClean(page, seen);
  });
});

describe('a typed map\'s tables', () => {
  test('measure the doublings of one smooth hump, beside the built-in maps, and say why another has none',
    async (t) => {
      const { page, seen } = await open(t, '#r=1.3&f=r*cos(x)&range=0,3,-3,3');
      await until(page, () => document.getElementById('rate').textContent === 'r = 1.3000');
      await programTyped('r*cos(x)', [0, 3, -3, 3]);
      const { rates, ratios } = await programDoubling('own');
      const digits = (n) => new Intl.NumberFormat('en-US', { minimumFractionDigits: n, maximumFractionDigits: n });
      await page.locator('#doubling summary').click();
      await until(page, () => document.querySelectorAll('#doubling-table tbody tr').length === 13);
      const cells = await page.locator('#doubling-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent)));
      // (R₀ = 0, where f(0) = 0; R₁ = π/2, where f(0) = π/2 and f(π/2) = 0)
      assert.deepEqual(cells.map((row) => row[2]), rates.map((rate) => digits(10).format(rate)));
      assert.equal(cells[1][2], digits(10).format(Math.PI / 2));
      assert.ok(Math.abs(ratios[10] - 4.6692) < 1e-3, `δ: ${ratios[10]}`);
      // The same δ? names it by its formula, after the built-in maps.
      const same = await page.locator('#same-table tbody th').allTextContents();
      assert.deepEqual(same.slice(4), [isolate('r*cos(x)')]);
      await page.locator('#doubling summary').click();
      await page.locator('#windows summary').click();
      await until(page, (s) => document.getElementById('windows-sentence').textContent === s, english['windows-typed']);

      // The cubic map's two humps: one sentence in place of each table.
      await page.evaluate(() => { location.hash = '#r=2.2&f=r*x%20-%20x%5E3&range=0,3,-2,2'; });
      await until(page, (s) => document.getElementById('windows-sentence').textContent === s,
        english['one-hump-several']);
      assert.equal(await page.locator('#windows-table').isHidden(), true);
      await page.locator('#windows summary').click();
      await page.locator('#doubling summary').click();
      await until(page, (s) => document.getElementById('doubling-sentence').textContent === s,
        english['one-hump-several']);
      assert.equal(await page.locator('#doubling-table').isHidden(), true);
      assert.deepEqual((await page.locator('#same-table tbody th').allTextContents()).slice(4),
        [isolate('r*x - x^3')]);
      await assertClean(page, seen);
    });
});
